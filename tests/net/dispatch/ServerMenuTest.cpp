/*
 * Checks the way of a server menu from its messages to the overlay or the trade window. The
 * collector gathers the parts between begin and footer, and finishing it yields a menu that is
 * then shown by a task on the game screen. The collector tests call it directly, while the fixture
 * tests feed messages, run the tasks and inspect the description the overlay got. They then call
 * its actions and read from the recorder what was sent; taking the recorded calls also clears
 * them, so each check sees only the calls since the last one.
 */
#include "DispatchTestSupport.h"
#include "ServerMenuMessages.h"
#include "framework/core/Log.h"
#include "net/menus/ServerMenuCollector.h"
#include "net/menus/ServerMenuPresenter.h"
#include "net/windows/TradeMenuReader.h"

namespace velmar::dispatchtest {
namespace {

using namespace servermenu;

class ServerMenuTest : public DispatchFixture {
 protected:
  // Sends a menu and runs the tasks; returns the menu description the overlay got.
  std::shared_ptr<const GameMenuSpec> show(std::vector<Bytes> messages) {
    // Clearing the previous menu first makes a null result mean that this call showed none. The
    // calls made by the tasks stay in shownCalls for tests that check their order.
    screen.menuPresenter.shown.reset();
    feed(messages);
    shownCalls = runTasks();
    return screen.menuPresenter.shown;
  }
  // Returns a reference into the given spec, so the spec must outlive its use. An unknown id
  // throws, which fails the test with that id in the message.
  const MenuItemSpec& row(const GameMenuSpec& spec, int id) {
    for (const auto& r : spec.rows)
      if (r.id == id) return r;
    throw std::runtime_error("no row " + std::to_string(id));
  }
  Calls shownCalls;
};

TEST(ServerMenuCollectorTest, IconKindsBecomeIconTypesAndIds) {
  struct Case {
    const char* name;
    ServerMenuCollector::WireIcon icon;
    std::optional<int> type, id;
    bool creature;
  };
  // Each part and colour has its own number, so two swapped fields show up in the comparison at
  // the end.
  auto wire = [](int kind, int id, int flags = 0, int look = 0) {
    ServerMenuCollector::WireIcon w;
    w.kind = kind;
    w.id = id;
    w.flags = flags;
    w.lookType = look;
    w.parts = {21, 22, 23, 24};
    w.colours = {31, 32, 33, 34, 35};
    return w;
  };
  // Id 0 means no icon for kinds 5 and 200, but kind 6 keeps it. Kind 0 with id 9 comes out as
  // type 4. Kind 3 ignores the id and uses the look type, so 77 becomes the icon id, unless flag
  // bit 0 asks for a creature icon, which leaves type and id unset.
  const Case cases[] = {
      {"kind 1 id 5", wire(1, 5), 1, 5, false},     {"kind 5 id 0", wire(5, 0), {}, {}, false},
      {"kind 6 id 0", wire(6, 0), 6, 0, false},     {"kind 8 id 3", wire(8, 3), 8, 3, false},
      {"kind 0 id 9", wire(0, 9), 4, 9, false},     {"kind 200 id 0", wire(200, 0), {}, {}, false},
      {"kind 3 plain", wire(3, 0, 0, 77), 3, 77, false}, {"kind 3 look 0", wire(3, 0, 0, 0), {}, {}, false},
      {"kind 3 creature", wire(3, 0, 1, 77), {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerMenuOption option;
    ServerMenuCollector::applyIcon(option, c.icon);
    EXPECT_EQ(option.iconType, c.type);
    EXPECT_EQ(option.iconId, c.id);
    EXPECT_EQ(option.creatureIcon.has_value(), c.creature);
  }
  ServerMenuOption option;
  // Flags 3 has bit 0 set, so a creature icon is made, and the whole flag value 3 is kept in
  // subOutfit, not just that bit.
  ServerMenuCollector::applyIcon(option, wire(3, 0, 3, 77));
  // Flags, look type, part 2, part 1, part 3, part 4, colours 1 to 5.
  const CreatureIconSpec& spec = *option.creatureIcon;
  EXPECT_EQ(std::vector<int>({spec.subOutfit, spec.lookType, spec.hair, spec.skin, spec.body, spec.misc,
                              spec.hairColor, spec.skinColor, spec.bodyColor1, spec.bodyColor2, spec.miscColor}),
            std::vector<int>({3, 77, 22, 21, 23, 24, 31, 32, 33, 34, 35}));
}

ServerMenuOption optionWithId(int id) {
  ServerMenuOption option;
  option.optionId = id;
  return option;
}

TEST(ServerMenuCollectorTest, FooterKeysMakeButtonsOrTheCloseValue) {
  ServerMenuCollector collector;
  EXPECT_EQ(collector.finish({{1, "x", '1', 0}}), nullptr);  // nothing being collected
  collector.begin(9, std::string("T"));
  collector.addTextLine(std::string("a"), 1);
  // Style 1 is kept, while 7 falls back to 0.
  collector.addTextLine(std::string("b"), 7);
  collector.setInput(std::string("first"), 3, 1);
  // A second input replaces the first one completely. Its text number and default text are still 0
  // and empty afterwards.
  collector.setInput(std::string("second"), 4, 12);
  collector.addBody(std::string("c1"), std::nullopt, std::nullopt, std::string("d"), {optionWithId(1)});
  // A second body adds its options to those already collected but replaces the captions, so the
  // menu ends with two options and the caption c2.
  collector.addBody(std::string("c2"), std::nullopt, std::nullopt, std::string("d2"), {optionWithId(2)});
  // A '-' entry sets the close value from the low byte of its id: 300 gives 44, then 513 gives 1
  // and overwrites it. The digit entry becomes a button, selected because its state is 8, and the
  // 'x' entry becomes neither.
  auto menu = collector.finish({{300, "Back", '-', 0}, {513, "Back2", '-', 0}, {4, "Ok", '4', 8}, {5, "No", 'x', 0}});
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(collector.isCollecting());
  EXPECT_EQ(menu->closeValue, 1);  // 513 & 0xFF: the later '-' wins
  ASSERT_EQ(menu->footerButtons.size(), 1u);
  EXPECT_TRUE(menu->footerButtons[0].selected);
  EXPECT_EQ(menu->textLines[0].style, 1);
  EXPECT_EQ(menu->textLines[1].style, 0);
  EXPECT_EQ(menu->input->label, "second");
  EXPECT_EQ(menu->input->inputNumber, 0);
  EXPECT_EQ(menu->input->defaultText, "");
  EXPECT_EQ(menu->options.size(), 2u);
  EXPECT_EQ(menu->headerCaption1, "c2");
}

TEST_F(ServerMenuTest, CloseValueFromMinusKeyAndBackSendsIt) {
  // The '-' entry makes no footer button; its id 300 is cut to the low byte 44, which going back
  // sends as the footer choice.
  auto spec = show({begin(40, "Shop"), body({{1, 1, 5}, {2, 0, 0}}), footer({{300, '-'}})});
  ASSERT_NE(spec, nullptr);
  EXPECT_TRUE(spec->footerOptions.empty());
  ASSERT_TRUE(spec->onBack);
  spec->onBack();
  EXPECT_EQ(rec.take(), Calls({"send.footer(40,44)"}));
  // An icon row is clickable, a text row is not.
  ASSERT_TRUE(row(*spec, 1).action);
  EXPECT_FALSE(row(*spec, 2).action);
  row(*spec, 1).action();
  // The middle number is the footer button that answered for the row. A direct click on a row has
  // none and sends 0.
  EXPECT_EQ(rec.take(), Calls({"send.option(40,0,1)"}));
}

TEST_F(ServerMenuTest, UnselectedDigitButtonMakesRowsInertAndSendsAFooterChoice) {
  // Both rows have icons and would be clickable without the button. The footer id is cut to its
  // low byte, so 258 is sent as 2.
  auto spec = show({begin(41, "Pick"), body({{1, 1, 5}, {2, 3, 77, 1}}), footer({{258, '1', false, "Go"}})});
  ASSERT_NE(spec, nullptr);
  EXPECT_FALSE(row(*spec, 1).action);
  EXPECT_FALSE(row(*spec, 2).action);
  ASSERT_EQ(spec->footerOptions.size(), 1u);
  EXPECT_FALSE(spec->footerOptions[0].selected);
  EXPECT_FALSE(spec->showAllSelectedFooters);
  spec->footerOptions[0].action();
  EXPECT_EQ(rec.take(), Calls({"send.footer(41,2)"}));
}

TEST_F(ServerMenuTest, SelectedButtonsDecideTheBackdropAndAnswerTheSelectedRow) {
  // Every option id among the selected buttons: no backdrop, those rows inert.
  auto covered = show({begin(42, "Act"), body({{1, 1, 5}, {2, 1, 6}}), footer({{1, '1', true}, {2, '2', true}})});
  ASSERT_NE(covered, nullptr);
  EXPECT_FALSE(covered->showAllSelectedFooters);
  EXPECT_FALSE(row(*covered, 1).action);
  // Option 3 not among them: backdrop; that row keeps its action.
  auto partial = show({begin(42, "Act"), body({{1, 1, 5}, {3, 1, 6}}), footer({{1, '1', true}})});
  ASSERT_NE(partial, nullptr);
  EXPECT_TRUE(partial->showAllSelectedFooters);
  EXPECT_FALSE(row(*partial, 1).action);
  EXPECT_TRUE(row(*partial, 3).action);
  ASSERT_TRUE(partial->footerOptions[0].selected);
  screen.menuPresenter.selectedRow = 3;
  // A selected button does not send a footer choice. It asks the overlay for the selected row and
  // sends an option with both ids, button 1 and row 3.
  partial->footerOptions[0].action();
  screen.menuPresenter.failSelection = true;
  partial->footerOptions[0].action();  // no row: nothing sent
  EXPECT_EQ(rec.take(), Calls({"send.option(42,1,3)"}));
  // One more unselected button makes every row inert.
  auto inert = show({begin(42, "Act"), body({{3, 1, 6}}), footer({{1, '1', true}, {9, '9'}})});
  EXPECT_FALSE(row(*inert, 3).action);
}

TEST_F(ServerMenuTest, RowKindsFollowIconsAndCreatureLooks) {
  // Kind 6 keeps id 0 and stays an icon row, while kind 1 with id 0 turns into a text row. Row 5
  // has a usable look and parts, so it gets a creature icon, and its style 2 arrives as the row
  // kind. The '-' footer makes no button, so it does not make the rows inert.
  auto spec = show({begin(43, "Rows"),
                    body({{1, 6, 0},
                          {2, 1, 0},
                          {3, 3, 500, 1},                       // enlarged look: text row
                          {4, 3, 77, 1, {0, 0, 0, 0}},          // no parts: text row
                          {5, 3, 77, 1, {11, 12, 13, 14}, "c", "", "", 2}}),
                    footer({{1, '-'}})});
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(row(*spec, 1).iconType, 6);
  EXPECT_TRUE(row(*spec, 1).action);
  EXPECT_FALSE(row(*spec, 2).iconType);
  EXPECT_FALSE(row(*spec, 2).action);
  EXPECT_FALSE(row(*spec, 3).creatureIcon);
  EXPECT_FALSE(row(*spec, 3).action);
  EXPECT_FALSE(row(*spec, 4).creatureIcon);
  ASSERT_TRUE(row(*spec, 5).creatureIcon);
  EXPECT_EQ(row(*spec, 5).kind, 2);
  EXPECT_TRUE(row(*spec, 5).action);
}

TEST_F(ServerMenuTest, LayoutByMenuIdTitleHeaderTextsAndInput) {
  // The menu id picks the layout: 4160 gives a grid of six columns, and the ids further down give
  // one, four and three. Input kind 9 means several lines of text.
  auto spec = show({begin(4160, "Skills"), textLine("hello", 1), input("Name", 20, 9),
                    body({{1, 1, 5}}, "About", {"A", "", "C"}), footer({})});
  ASSERT_NE(spec, nullptr);
  EXPECT_TRUE(spec->gridLayout);
  EXPECT_EQ(spec->columns, 6);
  EXPECT_FALSE(spec->topStrip);
  EXPECT_FALSE(row(*spec, 1).closeOnSelect);  // 4160 keeps the menu open
  EXPECT_EQ(spec->header->firstCaption, "A");
  EXPECT_EQ(spec->description, "About");
  ASSERT_EQ(spec->textLines.size(), 1u);
  EXPECT_EQ(spec->textLines[0].style, 1);
  ASSERT_TRUE(spec->input);
  EXPECT_TRUE(spec->input->multiLine);
  EXPECT_FALSE(spec->input->password);
  EXPECT_EQ(spec->input->maxLength, 20);
  EXPECT_FLOAT_EQ(spec->backdropAlpha, 0.55f);

  // Id 1201 puts the menu in the top strip. No body message is sent here, so there are no captions
  // and the header stays unset.
  auto strip = show({begin(1201, ""), footer({})});
  EXPECT_TRUE(strip->topStrip);
  EXPECT_EQ(strip->title, "");
  EXPECT_FALSE(strip->header);
  EXPECT_EQ(show({begin(4162, "x"), footer({})})->columns, 1);
  EXPECT_EQ(show({begin(4161, "x"), footer({})})->columns, 4);
  EXPECT_EQ(show({begin(1109, "x"), footer({})})->columns, 3);
}

TEST_F(ServerMenuTest, PasswordInputIsScrambledOnSubmitOtherInputsAreNot) {
  auto password = show({begin(50, "Login"), input("Password", 0, 12), footer({})});
  screen.menuPresenter.inputText = "hunter2";
  // The recorded text is wrapped in scrambled<>, which shows that input kind 12 passes through the
  // scrambler before it is sent. Kind 1 below sends the text as typed.
  password->input->onSubmit();
  EXPECT_EQ(rec.take(), Calls({"send.text(50,1,scrambled<hunter2>)"}));
  auto plain = show({begin(51, "Say"), input("Text", 0, 1), footer({})});
  plain->input->onSubmit();
  screen.menuPresenter.failInput = true;
  // When the overlay cannot give the input text, an empty text is still sent. This differs from a
  // failed row selection, which sends nothing.
  plain->input->onSubmit();
  EXPECT_EQ(rec.take(), Calls({"send.text(51,1,hunter2)", "send.text(51,1,)"}));
  EXPECT_TRUE(password->input->password);
}

TEST_F(ServerMenuTest, DeathMenuIsOpaqueAndItsCloseSendsFooterChoiceOne) {
  auto normal = show({begin(60, "Bag"), footer({})});
  normal->onClose();
  EXPECT_EQ(rec.take(), Calls({"send.closed(60,0,0)"}));
  screen.onUsableTile = true;
  normal->onClose();
  // On a usable tile, closing also leaves the shop, after the closed message has been sent.
  EXPECT_EQ(rec.take(), Calls({"send.closed(60,0,0)", "send.leaveShop()"}));

  auto death = show({begin(61, "Death"), footer({})});
  EXPECT_TRUE(client->wasDeathMenuShown());
  EXPECT_FLOAT_EQ(death->backdropAlpha, 1.0f);
  death->onClose();
  // The player still stands on a usable tile here, yet only the footer choice goes out and no
  // request to leave the shop.
  EXPECT_EQ(rec.take(), Calls({"send.footer(61,1)"}));
  // The client remembers that the death menu was shown, so this ordinary menu is opaque and closes
  // with footer choice 1 as well.
  auto later = show({begin(62, "Bag"), footer({})});
  EXPECT_FLOAT_EQ(later->backdropAlpha, 1.0f);
  later->onClose();
  EXPECT_EQ(rec.take(), Calls({"send.footer(62,1)"}));
}

TEST_F(ServerMenuTest, HandOverClosesShopHidesTradeAndClosesTheNpcDialogue) {
  screen.hud.shopOpen = true;
  show({begin(70, "Menu"), footer({})});
  // The order matters: the shop and trade windows go away before the menu appears, and the screen
  // hears of the closed dialogue last.
  EXPECT_EQ(shownCalls, Calls({"hud.closeShopWindow()", "hud.hideTradeWindow()", "menu.show(Menu)", "onNpcDialogClosed()"}));
}

TEST_F(ServerMenuTest, NewBeginDropsTheUnfinishedMenu) {
  feed({begin(80, "First"), body({{1, 1, 5}})});
  // The first menu never got its footer, so its row must not turn up in the second one.
  auto spec = show({begin(81, "Second"), footer({})});
  EXPECT_EQ(spec->title, "Second");
  EXPECT_TRUE(spec->rows.empty());
}

TEST_F(ServerMenuTest, NothingIsShownOffTheGameScreen) {
  ui.onGameScreen = false;
  EXPECT_EQ(show({begin(90, "x"), body({{1, 1, 5}}), footer({{1, '1'}})}), nullptr);
  EXPECT_TRUE(shownCalls.empty());
}

TEST_F(ServerMenuTest, TradeRequestGoesToTheTradeWindow) {
  // Menu 5111 is not shown as a menu, so the result is null. The first text of the option is the
  // name and the third is the request.
  auto spec = show({begin(5111, "Trade"), body({{1, 0, 0, 0, {}, "Bob", "", "wants to trade"}}), footer({})});
  EXPECT_EQ(spec, nullptr);
  EXPECT_EQ(shownCalls, Calls({"menu.dismiss()", "hud.showTradeRequest(Bob,wants to trade)", "onNpcDialogClosed()"}));
}

TEST_F(ServerMenuTest, TradeOffersAreExtracted) {
  // The option id decides where a row goes. Id 1 carries the own status, 2 an own item and 40 the
  // own gold, while 52 and 53 are partner items, 92 is the partner's note and 99 the status line.
  // Row 53 has icon id 0 and is left out, so the partner ends with one item.
  std::vector<Option> options{{1, 0, 0, 0, {}, "Me", "", "AGREED"},
                              {52, 2, 900, 0, {}, "Sword Rarity: Golden", "", "Mine"},
                              {53, 2, 0, 0, {}, "nothing", "", ""},
                              {2, 2, 901, 0, {}, "Ring Rarity: Arcane Rarity: Silver", "", ""},
                              {40, 0, 0, 0, {}, "100 gold"},
                              {92, 0, 0, 0, {}, "note"},
                              {99, 0, 0, 0, {}, "Waiting"}};
  auto spec = show({begin(5112, "Trade with Bob"), body(options), footer({})});
  EXPECT_EQ(spec, nullptr);
  EXPECT_EQ(shownCalls, Calls({"menu.dismiss()", "hud.updateTradeOffers(Trade with Bob,Waiting)", "onNpcDialogClosed()"}));
  // These refer to the fields of the hud and are not copies. The next show() replaces the
  // partner's data, so the checks through them come first.
  const TradeOffer& own = screen.hud.lastOwn;
  const TradeOffer& partner = screen.hud.lastPartner;
  EXPECT_TRUE(own.accepted);
  EXPECT_EQ(own.name, "");
  // The partner's name comes from the title, as the part after "with".
  EXPECT_EQ(partner.name, "Bob");
  ASSERT_EQ(partner.items.size(), 1u);
  EXPECT_EQ(partner.items[0], (TradeItem{900, "Sword Rarity: Golden", "Mine", 3}));
  ASSERT_EQ(own.items.size(), 1u);
  // The ring's text names two rarities, but the item holds a single number.
  EXPECT_EQ(own.items[0].rarity, 4);
  EXPECT_EQ(own.goldText, "100 gold");
  EXPECT_EQ(partner.note, "note");

  // Menu 5116 uses a different hud call than 5112. Option 51 sets the partner's acceptance, and
  // without an option 99 the status text is empty.
  show({begin(5116, "Confirm trade with Ann"), body({{51, 0, 0, 0, {}, "", "", "CONFIRMED"}}), footer({})});
  EXPECT_EQ(shownCalls[1], "hud.showTradeOffers(Confirm trade with Ann,)");
  EXPECT_TRUE(screen.hud.lastPartner.accepted);
  EXPECT_EQ(screen.hud.lastPartner.name, "Ann");
}

}  // namespace
}  // namespace velmar::dispatchtest
