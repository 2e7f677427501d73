/*
 * Sets up a local world with temporary folders for a client and drives that client through the
 * login by clicking and typing. The options carry the world's port and secrets to the
 * WindowDriver, along with a data folder and a credential store that last as long as the session.
 * Once logged in, a test notes receivedCount, acts, and passes that number as the mark to the
 * other queries to see what the world received since.
 */
#include "e2e/LocalWorldSession.h"

#include <algorithm>

#include "AccountBook.h"
#include "core/MemoryCredentialStore.h"
#include "game/GameScreen.h"
#include "net/crypto/ProtocolSecrets.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/PasswordScreen.h"

namespace velmar::e2e {

using localworld::AccountBook;

namespace {

// The returned condition keeps a reference to the driver, so it must not outlive it.
template <class T>
std::function<bool()> showing(WindowDriver& driver) {
  return [&driver] { return driver.currentScreenAs<T>() != nullptr; };
}

::testing::AssertionResult clicked(WindowDriver& driver, const std::string& name) {
  // The failure names the actor, so the test output shows which click of the login went wrong.
  if (driver.click(driver.findByName(name))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no visible \"" << name << "\" to click";
}

}  // namespace

LocalWorldSession::LocalWorldSession(int paceMs)
    : worldFolder_("velmar-localworld"),
      data_("velmar-client"),
      credentials_(std::make_shared<MemoryCredentialStore>()) {
  localworld::LocalWorldOptions o;
  o.folder = worldFolder_.path();
  o.paceMs = paceMs;
  world_ = std::make_unique<localworld::LocalWorld>(o);
}

// Runs before any member is destroyed, so the world is stopped while its folder still exists.
LocalWorldSession::~LocalWorldSession() { world_->stop(); }

WindowDriver::Options LocalWorldSession::options() const {
  // The store is kept across runs, as the program's is.
  return optionsFor(world_->loginPort(), data_.path(), credentials_);
}

// Takes the port, folder and store as arguments, so a client can also be set up with values other
// than the session's own.
WindowDriver::Options LocalWorldSession::optionsFor(int loginPort, const std::filesystem::path& dataFolder,
                                                    std::shared_ptr<CredentialStore> credentials) {
  WindowDriver::Options o = WindowDriver::Options::loopback(loginPort, dataFolder);
  o.credentials = std::move(credentials);
  const ProtocolSecrets secrets = localworld::LocalWorld::secrets();
  // These entries carry the world's own secrets, so that client and world work from the same
  // values.
  o.environment = {{ProtocolSecrets::kEnvSessionConstant, secrets.sessionConstant},
                   {ProtocolSecrets::kEnvSessionLabel, secrets.sessionLabel},
                   {ProtocolSecrets::kEnvOutgoingLabel, secrets.outgoingLabel},
                   {ProtocolSecrets::kEnvIncomingLabel, secrets.incomingLabel}};
  return o;
}

::testing::AssertionResult LocalWorldSession::logInDemo(WindowDriver& driver, const std::string& shotPrefix) {
  // Each change of screen is awaited before the next click, and the first failure returns at once
  // with a message telling how far the login came.
  if (!driver.waitUntil(showing<MainMenuScreen>(driver))) return ::testing::AssertionFailure() << "no main menu";
  driver.waitFrames(40);  // the panel slides in
  driver.screenshot(shotPrefix + "-main-menu");
  // A row with this name means the character is already saved, as after an earlier login with the
  // same store. The login then goes through the password screen; otherwise the form for a new
  // character is filled in.
  const std::string row = std::string("character:") + AccountBook::kDemoName;
  if (fw::Actor* saved = driver.findByName(row)) {
    driver.click(saved);
    if (auto r = clicked(driver, "play"); !r) return r;
    if (!driver.waitUntil(showing<PasswordScreen>(driver))) return ::testing::AssertionFailure() << "no password screen";
    driver.waitFrames(40);
    // Nothing is typed on this route: the password screen is confirmed as it stands.
    if (auto r = clicked(driver, "ok"); !r) return r;
  } else {
    if (auto r = clicked(driver, "add"); !r) return r;
    if (!driver.waitUntil(showing<AddCharacterScreen>(driver))) {
      return ::testing::AssertionFailure() << "no add-character form";
    }
    driver.waitFrames(40);
    // The field is clicked before typing because typeText isn't told which field it is meant for.
    if (auto r = clicked(driver, "name"); !r) return r;
    driver.typeText(AccountBook::kDemoName);
    if (auto r = clicked(driver, "password"); !r) return r;
    driver.typeText(AccountBook::kDemoPassword);
    driver.screenshot(shotPrefix + "-add-character");
    if (auto r = clicked(driver, "login"); !r) return r;
  }
  if (!driver.waitUntil(showing<ConnectingScreen>(driver))) return ::testing::AssertionFailure() << "no connecting screen";
  // The wait above has just seen this screen, so the pointer is not null here. It is used until
  // the message of the day is confirmed.
  auto* connecting = driver.currentScreenAs<ConnectingScreen>();
  // A first login generates nothing but downloads every pack: generous.
  if (!driver.waitUntil([&] { return connecting->getView() != ConnectingScreen::View::Progress; }, 6000)) {
    return ::testing::AssertionFailure() << "the login never reached the message of the day";
  }
  // Leaving Progress can also mean failure. Any view other than Message ends the login, with the
  // screen's own text as the reason.
  if (connecting->getView() != ConnectingScreen::View::Message) {
    return ::testing::AssertionFailure() << "the login failed: " << connecting->getMessageText();
  }
  driver.screenshot(shotPrefix + "-message-of-the-day");
  if (auto r = clicked(driver, "ok"); !r) return r;
  if (!driver.waitUntil(showing<GameScreen>(driver), 3000)) return ::testing::AssertionFailure() << "no game screen";
  return ::testing::AssertionSuccess();
}

std::vector<int> LocalWorldSession::receivedOpcodes() const { return world_->receivedGameOpcodes(); }

// Take this before an action and pass it on as the mark: with 10 opcodes logged and a mark of 7,
// receivedSince returns the entries at 7, 8 and 9.
size_t LocalWorldSession::receivedCount() const { return world_->receivedGameOpcodes().size(); }

std::vector<int> LocalWorldSession::receivedSince(size_t mark) const {
  std::vector<int> all = world_->receivedGameOpcodes();
  // A mark at or past the end gives an empty list; without this test the start iterator could lie
  // beyond the end.
  if (mark >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
}

// Other opcodes may come in between. With 5, 9, 5, 7 logged, asking for 5, 7 succeeds and 7, 5
// fails. An empty request succeeds.
bool LocalWorldSession::receivedInOrder(size_t mark, std::initializer_list<int> opcodes) const {
  const std::vector<int> log = receivedSince(mark);
  auto at = log.begin();
  for (int opcode : opcodes) {
    at = std::find(at, log.end(), opcode);
    if (at == log.end()) return false;
    // Steps past the match, so an opcode asked for twice must have been received twice.
    ++at;
  }
  return true;
}

// Here the mark counts entries of the payload log, not the opcode log.
std::vector<std::vector<uint8_t>> LocalWorldSession::payloadsSince(size_t mark, int opcode) const {
  const auto all = world_->receivedGamePayloads();
  std::vector<std::vector<uint8_t>> out;
  for (size_t i = mark; i < all.size(); ++i) {
    // The first byte is the opcode and is left out of the result: 12, 1, 0 gives 1, 0 for opcode
    // 12. A payload of just the opcode gives an empty entry, so the number of matches stays right.
    if (!all[i].empty() && all[i][0] == opcode) out.emplace_back(all[i].begin() + 1, all[i].end());
  }
  return out;
}

}  // namespace velmar::e2e
