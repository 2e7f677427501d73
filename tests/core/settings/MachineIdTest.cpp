/*
 * Checks how a machine identifier is made: an id from the operating system or, failing that, a
 * network card's address is hashed, and 16 hexadecimal digits of the hash follow the prefix "pc-".
 * MachineId reaches the system through a set of replaceable functions, which FakeMachine answers
 * from its fields while noting the commands run and how often the system name was asked for. The
 * last tests use the real command runner, stream reader and system sources instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>
#include <thread>

#include "core/MachineId.h"

namespace velmar {
namespace {

// Fake sources that record what was asked of them.
struct FakeMachine {
  std::string os = "Linux";
  std::map<std::string, std::string> files;
  std::vector<MachineId::NetworkInterface> interfaces;
  std::string commandOutput;
  std::vector<std::vector<std::string>> commands;
  // Atomic because one test calls compute() from several threads. The other fields have no lock of
  // their own.
  std::atomic<int> asked{0};

  // The functions keep a pointer to this object and read its fields when called, so the
  // FakeMachine must outlive the MachineId built from them. They are matched by position: system
  // name, file reader, interfaces, command runner.
  MachineId::Sources sources() {
    return MachineId::Sources{
        [this] {
          ++asked;
          return os;
        },
        [this](const std::string& path) -> std::optional<std::string> {
          auto it = files.find(path);
          // A missing file gives no value, unlike a blank one, which gives its text.
          if (it == files.end()) return std::nullopt;
          return it->second;
        },
        [this] { return interfaces; },
        [this](const std::vector<std::string>& command) -> std::optional<std::string> {
          commands.push_back(command);
          return commandOutput;
        },
    };
  }
};

// The parameters are ordered so that a usual interface needs just a name and an address; the
// struct itself takes loopback before up.
MachineId::NetworkInterface iface(const std::string& name, std::vector<uint8_t> mac, bool up = true,
                                  bool loopback = false, bool isVirtual = false) {
  return {name, loopback, up, isVirtual, std::move(mac)};
}

// Both files exist with different contents, so the result also shows that /etc/machine-id is
// preferred. The trailing newline is not hashed: the concurrent test has the same digits without
// it and expects the same identifier.
TEST(MachineId, LinuxMachineIdFile) {
  FakeMachine m;
  m.files["/etc/machine-id"] = "0123456789abcdef0123456789abcdef\n";
  m.files["/var/lib/dbus/machine-id"] = "fedcba9876543210fedcba9876543210\n";
  MachineId id(m.sources());
  // The first 16 hexadecimal digits of the SHA-256 of the 32 digits.
  EXPECT_EQ(id.compute(), "pc-3eb1bd439947eb76");
}

TEST(MachineId, EmptyOrMissingFileFallsBackToTheBusFile) {
  // The first round has a file with nothing but white space, the second has no file at all.
  for (std::optional<std::string> first : {std::optional<std::string>(" \n"), std::optional<std::string>()}) {
    FakeMachine m;
    if (first) m.files["/etc/machine-id"] = *first;
    m.files["/var/lib/dbus/machine-id"] = "fedcba9876543210fedcba9876543210\n";
    EXPECT_EQ(MachineId(m.sources()).compute(), "pc-4ba68aa8767bde72");
  }
}

// With no id files the address is used. Seven interfaces are passed over: loopback, down, virtual,
// without an address, all zeros, or zeros after a first byte of 02. Of the two usable ones the
// first in the list, eth1, is taken and written as lower-case digits without separators.
TEST(MachineId, HardwareAddressSkipsUnusableInterfaces) {
  FakeMachine m;
  m.interfaces = {
      iface("lo", {0, 0, 0, 0, 0, 0}, true, true),
      iface("eth9", {0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0x00}, false),  // down
      iface("eth0:1", {0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0x01}, true, false, true),
      iface("lo2", {0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0x02}, true, true),
      iface("tun0", {}),
      iface("wwan0", {0x02, 0, 0, 0, 0, 0}),
      iface("dummy", {0, 0, 0, 0, 0, 0}),
      iface("eth1", {0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0xf6}),
      iface("eth2", {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}),
  };
  MachineId id(m.sources());
  EXPECT_EQ(id.readHardwareAddress(), "a1b2c3d4e5f6");
  EXPECT_EQ(id.compute(), "pc-" + MachineId::hashId("a1b2c3d4e5f6"));
  EXPECT_EQ(MachineId::hashId("a1b2c3d4e5f6"), "bde81e9384b7848e");
}

TEST(MachineId, MacRunsIoregWithoutAShell) {
  FakeMachine m;
  m.os = "Mac OS X";
  // The serial number comes first and lines end in a carriage return and newline, so the id has to
  // be picked by its name and cut out of its quotes.
  m.commandOutput = "+-o Root\r\n  | \"IOPlatformSerialNumber\" = \"C02\"\r\n  \"IOPlatformUUID\" = \"ABCD-1234\"\r\n";
  MachineId id(m.sources());
  EXPECT_EQ(id.readOsMachineId(), "ABCD-1234");
  ASSERT_EQ(m.commands.size(), 1u);
  EXPECT_EQ(m.commands[0], (std::vector<std::string>{"/usr/sbin/ioreg", "-rd1", "-c", "IOPlatformExpertDevice"}));
}

TEST(MachineId, WindowsRegistryQuery) {
  FakeMachine m;
  m.os = "Windows 11";
  m.commandOutput = "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\r\n    MachineGuid    REG_SZ    abcd-ef\r\n";
  MachineId id(m.sources());
  EXPECT_EQ(id.compute(), "pc-dda7f96e4b2ada51");
  ASSERT_EQ(m.commands.size(), 1u);
  EXPECT_EQ(m.commands[0],
            (std::vector<std::string>{"reg", "query", "HKLM\\SOFTWARE\\Microsoft\\Cryptography", "/v", "MachineGuid"}));
}

TEST(MachineId, NothingUsableIsNoValueAndIsNotRetried) {
  FakeMachine m;
  m.os = "Plan 9";
  // The address itself would do; the interface is refused for being a loopback.
  m.interfaces = {iface("lo", {1, 2, 3, 4, 5, 6}, true, true)};
  MachineId id(m.sources());
  EXPECT_EQ(id.compute(), std::nullopt);
  EXPECT_EQ(id.compute(), std::nullopt);
  // Having found nothing is remembered like a result, so the second call does not ask the sources
  // again.
  EXPECT_EQ(m.asked.load(), 1);
  EXPECT_TRUE(m.commands.empty());
}

TEST(MachineId, ConcurrentCallersShareOneComputation) {
  FakeMachine m;
  m.files["/etc/machine-id"] = "0123456789abcdef0123456789abcdef";
  MachineId id(m.sources());
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread writes its own element and no lock is needed.
  std::vector<std::optional<std::string>> results(8);
  for (size_t i = 0; i < results.size(); ++i) threads.emplace_back([&, i] { results[i] = id.compute(); });
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, "pc-3eb1bd439947eb76");
  EXPECT_EQ(m.asked.load(), 1);
}

TEST(MachineId, FailingSourcesAreSilent) {
  // The system name throws and the file reader and command runner are left empty; compute() must
  // turn this into no value instead of letting an exception out.
  MachineId::Sources sources{[]() -> std::string { throw std::runtime_error("no uname"); }, {}, {}, {}};
  sources.networkInterfaces = []() -> std::vector<MachineId::NetworkInterface> { throw std::runtime_error("no ifs"); };
  EXPECT_EQ(MachineId(sources).compute(), std::nullopt);
}

TEST(MachineId, RunCommandPassesArgumentsUninterpreted) {
  // A shell would split at the semicolon, expand $HOME and run id; here the words reach echo
  // unchanged.
  std::optional<std::string> out = MachineId::runCommand({"/bin/echo", "a;b", "$HOME", "`id`"});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, "a;b $HOME `id`\n");
  // Error output is merged in.
  std::optional<std::string> err = MachineId::runCommand({"/bin/ls", "/velmar-no-such-dir"});
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("velmar-no-such-dir"), std::string::npos);
  // A program that cannot be started gives no value, whereas ls above ran, failed and still gave
  // its output.
  EXPECT_EQ(MachineId::runCommand({"/velmar/no/such/program"}), std::nullopt);
  EXPECT_EQ(MachineId::runCommand({}), std::nullopt);
}

TEST(MachineId, ReadAllAndHash) {
  std::string big(10000, 'x');
  // A distinct ending shows that the last part of a long stream is not lost.
  big += "end";
  std::istringstream in(big);
  EXPECT_EQ(MachineId::readAll(in), big);
  std::istringstream empty("");
  EXPECT_EQ(MachineId::readAll(empty), "");
  EXPECT_EQ(MachineId::hashId("ABCD-1234"), "01ce39a48e5f5e14");
  EXPECT_EQ(MachineId::hashId("ABCD-1234").size(), 16u);
}

TEST(MachineId, SystemSourcesGiveAPcIdentifierOrNone) {
  std::optional<std::string> id = MachineId::get();
  // The machine running the test may have no usable id, so only the form is checked: 3 characters
  // of prefix and 16 digits make 19.
  if (id) {
    EXPECT_EQ(id->rfind("pc-", 0), 0u);
    EXPECT_EQ(id->size(), 19u);
  }
  EXPECT_EQ(MachineId::get(), id);
}

}  // namespace
}  // namespace velmar
