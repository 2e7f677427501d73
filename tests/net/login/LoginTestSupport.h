/*
 * Shared ground for the login tests: a fixture that owns the recording listener, the settings, a
 * scripted fake server and the client under test, plus helpers to start, log in and wait. The
 * usual order is script(), changes to it, startServer(), then login(), which creates the client if
 * the test has not done so.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "FakeLoginServer.h"
#include "RecordingLoginListener.h"
#include "TestApplication.h"
#include "TestFiles.h"
#include "TestLoginSettings.h"
#include "framework/core/Log.h"
#include "net/login/LoginClient.h"
#include "net/relay/RegionRouter.h"
#include "net/socket/IoError.h"

namespace velmar::logintest {

namespace fs = std::filesystem;

// Given to the server script and the client alike; the login signature matches only while both
// hold the same values.
inline ProtocolSecrets testSecrets() {
  return ProtocolSecrets{"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "test-session-label-",
                         "TO", "FR"};
}

using test::readFile;
using test::writeFile;

// Every path below root, relative, sorted (links listed, never followed).
inline std::vector<std::string> listTree(const fs::path& root) {
  std::vector<std::string> out;
  // A missing root counts as empty, where the iterator would throw.
  if (!fs::exists(root)) return out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    out.push_back(it->path().lexically_relative(root).generic_string());
  }
  // Directory order is unspecified, so sorting lets tests compare with a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

// The client is given references to settings and host and a pointer to the listener, so those are
// declared before it and outlive it.
class LoginFixture : public ::testing::Test {
 protected:
  test::TestApplication app;
  test::TestLoginSettings settings;
  test::RecordingLoginHost host;
  test::RecordingLoginListener listener;
  std::unique_ptr<test::FakeLoginServer> server;
  std::unique_ptr<LoginClient> client;

  // The router's configuration is static, so it is put back to the defaults before each test.
  void SetUp() override { RegionRouter::configure(RelayConfig{}); }
  void TearDown() override {
    // The client goes first, while the server it may be connected to still exists.
    client.reset();
    server.reset();
  }

  fs::path data() const { return app.localRoot() / "VELMAR"; }

  test::FakeLoginScript script() {
    test::FakeLoginScript s;
    s.secrets = testSecrets();
    return s;
  }

  void startServer(test::FakeLoginScript s) { server = std::make_unique<test::FakeLoginServer>(std::move(s)); }

  LoginConfig config() {
    LoginConfig c;
    c.secrets = testSecrets();
    return c;
  }

  void makeClient() {
    client = std::make_unique<LoginClient>(settings, host, config());
    client->setProgressListener(&listener);
  }

  // What the screens do for an existing character.
  void login() {
    // An existing client is kept, so a test can log in repeatedly with the same store or prepare
    // the client beforehand.
    if (!client) makeClient();
    // Connecting comes first because sending without a connection throws IoError. This returns
    // once the world choice is sent, so the answers may still be on their way.
    client->connect("127.0.0.1", server->port(), 5000);
    settings.setCreatingCharacter(false);
    client->sendLogin(settings.getProtocolVersion(), settings.getLanguage(), settings.getClientName(),
                      settings.getClientRevision());
    client->sendWorldChoice(settings.getTileSize(), 1);
  }

  // Runs the render thread's tasks until the reload task count reaches n.
  bool waitForReloads(size_t n) {
    // The count runs from the start of the test, so waiting for a second reload takes 2, not 1.
    return test::eventually([&] {
      app.frame();
      return host.reloads().size() >= n;
    });
  }
};

}  // namespace velmar::logintest
