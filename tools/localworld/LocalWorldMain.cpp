// velmar_localworld: a login and a game server on 127.0.0.1 to play the
// client against. Prints one ready line with both ports, then serves until
// SIGINT or SIGTERM, or until the process that started it goes away.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "AccountBook.h"
#include "LocalWorld.h"

namespace {

const char* const kUsage =
    "usage: velmar_localworld --folder DIR [--login-port N] [--game-port N] [--pace-ms N] [--regenerate]\n"
    "       velmar_localworld --client-environment\n"
    "\n"
    "A login server and a game server on 127.0.0.1 for the velmar client. On the first\n"
    "start it copies the packs the build painted (tools/worldart) into DIR and serves\n"
    "them with its map dictionary; a later login downloads nothing until the content\n"
    "changes (--regenerate copies them again). Ports are ephemeral\n"
    "unless given. --pace-ms pauses after each pack chunk so a download can be watched.\n"
    "\n"
    "Demo account: name \"Demo\", password \"velmar\". Characters created through the\n"
    "client are kept in DIR/accounts.txt; a taken name is answered with three proposals.\n"
    "\n"
    "In the world: you carry stats, sixteen filled item slots and one skill; steps\n"
    "are checked against the map (walls and water block); two sheep pace with you;\n"
    "local chat comes back as your speech; chat to \"World\" comes back as a global\n"
    "line. What opens what:\n"
    "  look at the signpost two tiles east of the start   a server menu (rows, a note)\n"
    "  talk to Elder Maren, north-west of the start        her dialogue\n"
    "  step on the tailor's mark five tiles north          the outfit shop\n"
    "  look at the chest in the western hut                the depot (two pages)\n"
    "  look at the bench in the eastern hut                the crafting bench\n"
    "  look at Tobin, north-east of the start              a trade with him\n"
    "  a private message to Tobin                          his answer\n"
    "Other messages are logged and ignored.\n"
    "\n"
    "Prints \"velmar_localworld ready login=PORT game=PORT\" once both servers listen,\n"
    "and stops on SIGINT, SIGTERM or when its parent process ends.\n"
    "\n"
    "--client-environment prints the four VELMAR_* session values a client needs to\n"
    "talk to the local world, one NAME=VALUE a line, and exits.\n";

// Takes a number from 0 to 65535 with nothing after it, and leaves out untouched on failure. "80x"
// converts to 80 but uses only two of its three characters, so it is refused. stoi throws on empty
// text or a number too large for int, and the catch turns both into false.
bool readInt(const std::string& text, int& out) {
  try {
    size_t used = 0;
    int value = std::stoi(text, &used);
    if (used != text.size() || value < 0 || value > 65535) return false;
    out = value;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  velmar::localworld::LocalWorldOptions options;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Reads the argument after the option and moves i onto it, so the loop's own increment lands
    // on the next option. With "--login-port 7000", i goes from the name to the 7000 here. A
    // missing or unusable number ends the program with status 2 before any server exists.
    auto value = [&](int& out) {
      if (i + 1 >= args.size() || !readInt(args[i + 1], out)) {
        std::cerr << "velmar_localworld: " << a << " needs a number from 0 to 65535\n";
        std::exit(2);
      }
      ++i;
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--client-environment") {
      // Answered while the arguments are still being read, so this needs no --folder and starts no
      // server.
      const velmar::ProtocolSecrets s = velmar::localworld::LocalWorld::secrets();
      std::cout << velmar::ProtocolSecrets::kEnvSessionConstant << '=' << s.sessionConstant << '\n'
                << velmar::ProtocolSecrets::kEnvSessionLabel << '=' << s.sessionLabel << '\n'
                << velmar::ProtocolSecrets::kEnvOutgoingLabel << '=' << s.outgoingLabel << '\n'
                << velmar::ProtocolSecrets::kEnvIncomingLabel << '=' << s.incomingLabel << '\n';
      return 0;
    } else if (a == "--folder" && i + 1 < args.size()) {
      // When --folder is the last argument, the condition above fails and it ends in the
      // unknown-argument branch instead.
      options.folder = args[++i];
    } else if (a == "--login-port") {
      value(options.loginPort);
    } else if (a == "--game-port") {
      value(options.gamePort);
    } else if (a == "--pace-ms") {
      value(options.paceMs);
    } else if (a == "--regenerate") {
      options.regenerate = true;
    } else {
      std::cerr << "velmar_localworld: unknown argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  // The folder has no default, so a run without one stops here with the same status as a wrong
  // argument.
  if (options.folder.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  // Stop with the parent, even when it is killed.
  const pid_t parent = getppid();
  // The parent id is read before this call because the death signal only covers a parent that dies
  // after it. If the parent went earlier, this process already has a new one, the second getppid
  // differs and the program leaves at once.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) return 0;

  // One set serves both the mask and the sigwait below, so the signals held back are exactly the
  // ones waited for.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before any server thread starts, so every thread inherits the
  // mask and the signal is taken here only.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection whose client has gone then fails with an error instead of ending the
  // whole process.
  signal(SIGPIPE, SIG_IGN);

  try {
    std::filesystem::create_directories(options.folder);
    velmar::localworld::LocalWorld world(options);
    // endl flushes, so a program reading this line through a pipe gets the ports at once.
    std::cout << world.readyLine() << std::endl;
    int received = 0;
    // A stop signal that arrived during start-up is still pending under the mask, and sigwait then
    // returns with it immediately.
    sigwait(&stopSignals, &received);
    std::cout << "velmar_localworld stopping" << std::endl;
    world.stop();
  } catch (const std::exception& failure) {
    std::cerr << "velmar_localworld: " << failure.what() << std::endl;
    return 1;
  }
  return 0;
}
