#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "LocalWorld.h"
#include "TempDir.h"
#include "core/CredentialStore.h"
#include "e2e/WindowDriver.h"

namespace velmar::e2e {

// A local world in the test process on ephemeral ports with a fresh folder of
// its own, a fresh client data folder, and the driver options that point the
// real client at it: its port and the local world's protocol values in the
// environment, as the launcher hands them over.
class LocalWorldSession {
 public:
  explicit LocalWorldSession(int paceMs = 0);
  ~LocalWorldSession();
  LocalWorldSession(const LocalWorldSession&) = delete;
  LocalWorldSession& operator=(const LocalWorldSession&) = delete;

  WindowDriver::Options options() const;
  // The same for a client started in another process against a local world
  // listening on this login port.
  static WindowDriver::Options optionsFor(int loginPort, const std::filesystem::path& dataFolder,
                                          std::shared_ptr<CredentialStore> credentials);
  localworld::LocalWorld& world() { return *world_; }
  const std::filesystem::path& dataFolder() const { return data_.path(); }

  // From the main menu up to the game screen with the demo account: through
  // the add-character form the first time, through the saved row and the
  // password screen once it is listed. Screenshots are named prefix-*.
  ::testing::AssertionResult logInDemo(WindowDriver& driver, const std::string& shotPrefix);

  // Opcodes the local world has received from the client, in order.
  std::vector<int> receivedOpcodes() const;
  // How many messages the local world has received so far; a mark to look
  // from with receivedSince.
  size_t receivedCount() const;
  std::vector<int> receivedSince(size_t mark) const;
  // True once the opcodes arrived after the mark in this order, others
  // between them allowed.
  bool receivedInOrder(size_t mark, std::initializer_list<int> opcodes) const;
  // Payloads (after the opcode) of messages with this opcode after the mark.
  std::vector<std::vector<uint8_t>> payloadsSince(size_t mark, int opcode) const;

 private:
  test::TempDir worldFolder_;
  test::TempDir data_;
  std::shared_ptr<CredentialStore> credentials_;
  std::unique_ptr<localworld::LocalWorld> world_;
};

}  // namespace velmar::e2e
