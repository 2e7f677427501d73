// Feeds arbitrary payloads to the game message dispatcher, as the reader
// thread would after deciphering, then runs the render-thread tasks the
// frame posted against a stand-in game screen whose menus (the game menu
// overlay), notices and popups are built by the UI toolkit on a stage,
// drawn through the recording batch (no GL context needed). The stand-in
// answers every menu and dialogue the way a player could (each row, footer,
// toggle, slider, input and close), so the answer paths run too.
//
// A frame either decodes or throws a decoding error; neither the frame nor
// its tasks may crash, hang or leak.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzDictionary.h"
#include "FuzzSupport.h"
#include "TestGameSettings.h"
#include "assets/Assets.h"
#include "assets/TileDictionary.h"
#include "assets/UiFonts.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/scene/Stage.h"
#include "glyphs/BoxGlyphSource.h"
#include "net/dispatch/DefaultDispatchEnvironment.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "net/dispatch/GameReplySender.h"
#include "net/dispatch/GameScreenPort.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/menus/GameMenuPresenter.h"
#include "net/windows/ClientUiPort.h"
#include "net/windows/GameHudPort.h"
#include "net/windows/NpcDialogView.h"
#include "net/windows/OutfitShopOffer.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"
#include "ui/StageMenuPresenter.h"
#include "ui/UiAssets.h"

namespace {

using Task = std::function<void()>;

// The dictionary is built once, when the environment is constructed, and handed out again on every
// request. The environment lives in the static Harness, so all inputs share one dictionary object.
class FuzzEnvironment : public velmar::DefaultDispatchEnvironment {
 public:
  std::shared_ptr<velmar::TileDictionary> catalogueDictionary() override { return dictionary; }
  std::shared_ptr<velmar::TileDictionary> dictionary =
      std::make_shared<velmar::TileDictionary>(fuzzDictionaryFile(1300));
};

// Answers go nowhere: there is no server behind the dispatcher.
class SilentReplies : public velmar::GameReplySender {
 public:
  void sendProbeReply() override {}
  void requestCharacterInfo() override {}
  void sendMenuFooterChoice(int, int) override {}
  void sendMenuOptionChoice(int, int, int) override {}
  void sendMenuTextInput(int, int, const std::string&) override {}
  void sendMenuClosed(int, int, int) override {}
  void sendNpcReply(int) override {}
  void requestLeaveShop() override {}
  void markLeavingShop() override {}
  void sendLocalSpeech(const std::string&) override {}
};

// The texture has dimensions but no pixels, which is enough for layout. Four splits of 8 on a 20
// by 20 image leave a stretchable middle of 4 by 4.
std::shared_ptr<fw::NinePatch> patch() {
  return std::make_shared<fw::NinePatch>(fw::Texture::sizeOnly(20, 20), 8, 8, 8, 8);
}

// Cuts a single-row strip into square regions that share one sheet. For count 30 and size 23 the
// sheet is 690 by 23, region 1 starts at x 23, and the last starts at 667 and ends exactly at the
// sheet's edge.
std::vector<fw::TextureRegion> cells(int count, int size) {
  auto sheet = fw::Texture::sizeOnly(size * count, size);
  std::vector<fw::TextureRegion> out;
  for (int i = 0; i < count; ++i) out.emplace_back(sheet, i * size, 0, size, size);
  return out;
}

// The stage's menu overlay, answered at once in every way the menu offers.
class AnsweringMenus : public velmar::GameMenuPresenter {
 public:
  explicit AnsweringMenus(fw::Stage& stage) : overlay_(stage, nullptr) {}

  velmar::GameMenuBuilder newBuilder() override { return overlay_.newBuilder(); }
  // The overlay gets the description first, so callbacks that ask for the input text or the
  // selected row find this menu on the stage. A callback may show another menu and re-enter this
  // method; the by-value shared pointer keeps the description alive until the outer round of
  // answers is done, even if the overlay has dropped its own reference.
  void show(std::shared_ptr<const velmar::GameMenuSpec> spec) override {
    overlay_.show(spec);
    answer(*spec);
  }
  void dismiss() override { overlay_.dismiss(); }
  std::string getInputText() override { return overlay_.getInputText(); }
  int getSelectedRowId() override { return overlay_.getSelectedRowId(); }

 private:
  // Every answer, from the description itself: an answer may replace or
  // dismiss the menu on the stage.
  static void answer(const velmar::GameMenuSpec& spec) {
    // Each callback is optional, so each is tested before the call. One row can carry several
    // kinds, and all that are set run.
    for (const velmar::MenuItemSpec& row : spec.rows) {
      if (row.action) row.action();
      // The callback receives the opposite of the described state, as a flip of the switch would
      // give.
      if (row.onToggle) row.onToggle(!row.toggleState);
      if (row.sliderValue) row.sliderValue();
      // The slider goes to its midpoint, so a range of 0 to 10 sends 5. The commit follows the
      // change, in the order a finished drag has.
      if (row.onSliderChange) row.onSliderChange((row.sliderMin + row.sliderMax) / 2);
      if (row.onSliderCommit) row.onSliderCommit();
    }
    for (const auto& footer : spec.footerOptions) {
      if (footer.action) footer.action();
    }
    // Submit and cancel both run, although a player would choose one, so the cancel path also
    // meets the state that a submit leaves behind.
    if (spec.input) {
      if (spec.input->onSubmit) spec.input->onSubmit();
      if (spec.input->onCancel) spec.input->onCancel();
    }
    if (spec.onBack) spec.onBack();
    if (spec.onClose) spec.onClose();
  }

  velmar::StageMenuPresenter overlay_;
};

// Holds no widgets: it keeps the number of replies on offer and the callbacks that StageScreen
// stores in it, which is all answerNpc needs to play a conversation.
class StageNpcWindow : public velmar::NpcDialogView {
 public:
  // A new page of the conversation changes the count in place, and answerNpc reads it again on
  // each turn of its loop.
  void update(const std::string&, const std::vector<std::string>&, const std::vector<std::string>& replies) override {
    replyCount = replies.size();
  }
  void bringToFront() override {}
  // Closing only reports through onClosed; the object itself lives until its last shared owner
  // lets go.
  void close() override {
    if (onClosed) onClosed();
  }
  size_t replyCount = 0;
  std::function<void(int)> onReply;
  std::function<void()> onClosed;
};

// Draws nothing, but checks that parallel lists agree in length. A mismatch aborts, because it
// means the decoder passed on lists that cannot be walked by one index.
class NullHud : public velmar::GameHudPort {
 public:
  bool isShopWindowOpen() override { return shopOpen; }
  void closeShopWindow() override { shopOpen = false; }
  void openShopWindow(const std::string&, int, int, int total, const std::vector<int>& ids,
                      const std::vector<int>& counts) override {
    // The announced total must match both lists. A negative total becomes a huge size_t in the
    // cast and so fails the comparison too.
    if (static_cast<size_t>(total) != ids.size() || ids.size() != counts.size()) std::abort();
    shopOpen = true;
  }
  void updateShopSlot(int, int, int) override {}
  void hideTradeWindow() override {}
  void showTradeRequest(const std::string&, const std::string&) override {}
  void updateTradeOffers(const std::string&, const velmar::TradeOffer&, const velmar::TradeOffer&,
                         const std::string&) override {}
  void showTradeOffers(const std::string&, const velmar::TradeOffer&, const velmar::TradeOffer&,
                       const std::string&) override {}
  void setHudBlocked(bool) override {}
  void showCraftingList(const std::string&, const std::vector<int>& ids, const std::vector<std::string>& names,
                        const std::vector<bool>& flags, const std::vector<int>& counts,
                        const std::vector<bool>& second) override {
    const size_t n = ids.size();
    if (names.size() != n || flags.size() != n || counts.size() != n || second.size() != n) std::abort();
  }
  void showCraftingRecipe(const std::string&, int, const std::string&, bool, const std::string&,
                          const std::vector<int>& ids, const std::vector<std::string>& names,
                          const std::vector<int>& first, const std::vector<int>& amounts, bool) override {
    const size_t n = ids.size();
    if (names.size() != n || first.size() != n || amounts.size() != n) std::abort();
  }
  // Reported back by isShopWindowOpen. It stays set from one input to the next until
  // closeShopWindow is called, so a frame may find a shop already open.
  bool shopOpen = false;
};

// The game screen as the tasks reach it: popups on the stage, menus through
// AnsweringMenus, the NPC window answered with every reply it offers.
class StageScreen : public velmar::GameScreenPort, public velmar::ClientUiPort {
 public:
  explicit StageScreen(fw::Stage& stage) : stage_(stage), menus_(stage) {}

  // One object serves as both the UI port and the current screen, so a lookup through the port
  // always finds a screen.
  velmar::GameScreenPort* currentGameScreen() override { return this; }
  bool showNoticeOnCurrentScreen(const std::string& text) override {
    velmar::PopupMessageOverlay::show(stage_, text);
    return true;
  }
  bool showNameProposals(const std::vector<std::string>&) override { return false; }
  void playMusic(int) override {}
  void playSound(int) override {}
  void playEventStream(const std::string&) override {}

  velmar::GameHudPort* getGameUI() override { return &hud_; }
  velmar::GameMenuPresenter* menus() override { return &menus_; }
  void setTileIds(int, int, int, const std::vector<int>&) override {}
  void mergeServerMinimapTiles(const velmar::PositionMap&) override {}
  void reloadTilesAround(int, int, int) override {}
  void setPurpleTint(bool) override {}
  void setRedTint(bool) override {}
  void setColorGrading(int, int) override {}
  void setWeatherMode(int) override {}
  void beginShopEntry(const velmar::TilePosition&) override {}
  void endShopEntry() override {}
  // Usable tiles form a checkerboard, so both answers occur: (3, 5) sums to 8 and is usable, (3,
  // 4) sums to 7 and is not.
  bool hasUsableSprite(const velmar::TilePosition& p) override { return ((p.getX() + p.getY()) & 1) == 0; }
  bool isPlayerOnUsableTile() override { return false; }
  void closeOutfitShopWindow() override {}
  void openOutfitShop(const velmar::OutfitShopOffer&, velmar::GameClient*) override {}
  void setNavigationTarget(const velmar::TilePosition&, const std::string&) override {}
  void updateNavigationHint() override {}
  void clearNavigationTarget() override {}
  void onNpcDialogOpened() override {}
  void onNpcDialogClosed() override {}
  std::shared_ptr<velmar::NpcDialogView> showNpcDialogWindow(const std::string&, const std::vector<std::string>&,
                                                             const std::vector<std::string>& replies,
                                                             std::function<void()>, std::function<void(int)> onReply,
                                                             std::function<void()> onClosed) override {
    auto window = std::make_shared<StageNpcWindow>();
    window->replyCount = replies.size();
    window->onReply = std::move(onReply);
    window->onClosed = std::move(onClosed);
    // Only a weak reference is kept, so the caller that receives the window decides how long it
    // lives. A later window takes this one's place as the one that gets answered.
    window_ = window;
    return window;
  }
  void showTopMessage(const std::string& text) override { velmar::PopupMessageUpOverlay::show(stage_, text); }
  void showPopupMessage(const std::string& text) override { velmar::PopupMessageOverlay::show(stage_, text); }
  void showItemPopup(int, int, const std::string& title, const std::string& name, const std::string& description,
                     bool) override {
    velmar::PopupMessageOverlay::show(stage_, title + "\n" + name + "\n" + description);
  }

  // The player picks every reply of an open conversation, the farewell last.
  void answerNpc() {
    // The locked pointer keeps the window and its onReply alive during the loop, even if a reply
    // makes the other owner release it.
    std::shared_ptr<StageNpcWindow> window = window_.lock();
    if (!window || !window->onReply) return;
    // Replies count from 1 and at most seven are tried, which bounds the work for a long list.
    // Three replies give the calls 1, 2, 3 and then 0; twenty give 1 to 7 and then 0.
    for (size_t i = 1; i <= window->replyCount && i < 8; ++i) window->onReply(static_cast<int>(i));
    window->onReply(0);
  }

 private:
  fw::Stage& stage_;
  AnsweringMenus menus_;
  NullHud hud_;
  std::weak_ptr<StageNpcWindow> window_;
};

// Built once and reused for every input, so the client, stage and screen carry their state from
// one frame to the next.
struct Harness {
  Harness() {
    fuzzsupport::silenceLog();
    settings.viewWidth = 29;
    settings.viewHeight = 21;
    // Fonts and images are installed before the stage and screen are created, so any widget built
    // later finds them. All three font slots share one box font.
    font = fw::test::boxFont();
    velmar::Assets::fonts().setFonts(font, font, font);
    velmar::UiAssets::Replacements r;
    r.smallBoxPatch = patch();
    r.listItemPatch = patch();
    r.listItemActivePatch = patch();
    r.listItemHighlightedPatch = patch();
    r.listItemHighlightedActivePatch = patch();
    r.symbolIcons = cells(30, 23);
    r.skillIcons = cells(48, 32);
    r.statusSymbolIcons = cells(16, 16);
    r.backButtonTexture = fw::Texture::sizeOnly(16, 16);
    r.checkboxIdleTexture = fw::Texture::sizeOnly(12, 12);
    r.checkboxActiveTexture = fw::Texture::sizeOnly(14, 14);
    r.playUiSound = [](int) {};
    velmar::UiAssets::replace(std::move(r));
    // The viewport gets its size before the stage is built on it.
    viewport->update(800, 600, true);
    stage = std::make_unique<fw::Stage>(viewport, batch);
    screen = std::make_unique<StageScreen>(*stage);

    client = std::make_unique<velmar::GameClient>(settings, host, nullptr);
    velmar::GameMessageDispatcher& dispatcher = client->dispatcher();
    // The dispatcher is given plain pointers to members of this harness, so they must outlive the
    // client.
    dispatcher.setEnvironment(&environment);
    dispatcher.setUi(screen.get());
    dispatcher.setReplySender(&replies);
    // Posted tasks are queued, not run, so dispatchFrame has returned or thrown before the first
    // of them starts.
    dispatcher.setTaskPoster([this](Task task) { tasks.push_back(std::move(task)); });
  }

  // The render thread's turn: every task, and those the tasks post, then a frame.
  void runRenderThread() {
    int answers = 0;
    // The cap stops tasks that keep posting new tasks from running forever.
    for (int run = 0; run < 20000 && !tasks.empty(); ++run) {
      // The task leaves the queue before it runs, so the emptiness test below sees only work still
      // waiting, including what this task posted.
      Task task = std::move(tasks.front());
      tasks.pop_front();
      task();
      // Once the queue drains, the open conversation is answered, which may post more tasks and
      // keep the loop going. The counter moves only when the queue is empty and allows two such
      // rounds per frame. A frame that posts nothing skips the loop and gets no answers.
      if (tasks.empty() && answers++ < 2) screen->answerNpc();
    }
    // Tasks left over when the cap is reached are dropped, so they cannot run as part of the next
    // input.
    tasks.clear();
    stage->act(0.25f);
    stage->draw();
    // The batch lives as long as the harness, so its records are cleared after each frame to keep
    // them from piling up across inputs.
    batch->clearRecords();
  }

  fuzzsupport::FuzzApplication app{"dispatch"};
  velmar::test::TestGameSettings settings;
  velmar::GameClientHost host;
  FuzzEnvironment environment;
  SilentReplies replies;
  std::shared_ptr<fw::BitmapFont> font;
  std::shared_ptr<fw::ScreenViewport> viewport = std::make_shared<fw::ScreenViewport>();
  std::shared_ptr<fw::RecordingBatch> batch = std::make_shared<fw::RecordingBatch>();
  std::unique_ptr<fw::Stage> stage;
  std::unique_ptr<StageScreen> screen;
  std::deque<Task> tasks;
  // Declared last and so destroyed first, while the settings, host, environment, reply sender,
  // screen and task queue it was given still exist.
  std::unique_ptr<velmar::GameClient> client;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  // The length prefix has two bytes, so 65535 is the largest payload it can state; a longer one
  // would get a wrapped length.
  if (size > 65535) return 0;
  std::vector<uint8_t> frame(size + 2);
  // The length goes low byte first and does not count its own two bytes: a payload of 300 bytes
  // starts with 44 and 1.
  frame[0] = static_cast<uint8_t>(size & 0xFF);
  frame[1] = static_cast<uint8_t>(size >> 8);
  std::copy(data, data + size, frame.begin() + 2);
  try {
    // Only runtime_error counts as an orderly refusal of the frame. Any other exception escapes
    // and ends the run as a finding.
    harness.client->dispatchFrame(frame.data(), frame.size());
  } catch (const std::runtime_error&) {
    // A malformed frame: the connection drops the rest of it.
  }
  // Runs after a refused frame as well, since tasks posted before the decoding error are still in
  // the queue.
  harness.runRenderThread();
  return 0;
}
