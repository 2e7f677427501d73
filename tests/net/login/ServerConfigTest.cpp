/*
 * Checks how server settings are built from environment variables, using a lookup function over a
 * map so that the real environment plays no part. Unset variables give the defaults, and malformed
 * ones are dropped in the same way.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/core/Log.h"
#include "net/login/ServerConfig.h"

namespace {

using velmar::ServerConfig;

// The lambda owns a copy of the map, and a missing name gives no value at all, which differs from
// an empty one.
ServerConfig withEnvironment(std::map<std::string, std::string> values) {
  return ServerConfig::fromEnvironment([values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
}

TEST(ServerConfig, DefaultsSpeakPlainTcpToLoopbackAndTrustNoServer) {
  ServerConfig config = withEnvironment({});
  EXPECT_EQ(config.loginHost, "127.0.0.1");
  EXPECT_FALSE(config.tlsEnabled);
  EXPECT_TRUE(config.certificatePin.empty());
  EXPECT_TRUE(config.webHost.empty());
}

TEST(ServerConfig, WellFormedOverridesAreTakenAndMalformedOnesNamedButNotShown) {
  std::string pin(64, 'a');
  ServerConfig good = withEnvironment({{"VELMAR_TLS", "1"}, {"VELMAR_CERTIFICATE_PIN", pin}, {"VELMAR_WEB_HOST", "relays.example:8443"}});
  EXPECT_TRUE(good.tlsEnabled);
  EXPECT_EQ(good.certificatePin, pin);
  EXPECT_EQ(good.webHost, "relays.example:8443");

  fw::ScopedLogCapture log;
  ServerConfig bad = withEnvironment(
      {{"VELMAR_TLS", "yes"}, {"VELMAR_CERTIFICATE_PIN", "secretpin"}, {"VELMAR_WEB_HOST", "evil/host?x"}});
  EXPECT_FALSE(bad.tlsEnabled);
  EXPECT_TRUE(bad.certificatePin.empty());
  EXPECT_TRUE(bad.webHost.empty());
  EXPECT_TRUE(log.contains("ServerConfig", "VELMAR_CERTIFICATE_PIN"));
  // The bad pin is logged by variable name alone, so its value must appear in no record.
  for (const auto& record : log.sink().records()) EXPECT_EQ(record.text.find("secretpin"), std::string::npos);
}

}  // namespace
