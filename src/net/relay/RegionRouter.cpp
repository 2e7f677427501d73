/*
 * Decides which address a connection should use: the host itself or a relay from a region table.
 * The table is loaded on first use from an internal list and then replaced in the background by a
 * downloaded one, if a web host is configured. A fixed region is looked up directly, while AUTO
 * times the host and all relays once and remembers the winner. All of this lives in one
 * process-wide state, which configure resets, so a new configuration also brings a new load and a
 * new AUTO choice.
 */
#include "net/relay/RegionRouter.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "framework/core/Thread.h"
#include "net/login/LoginClientSettings.h"
#include "net/relay/RelayListFetcher.h"
#include "net/socket/TcpSocket.h"

namespace velmar {

namespace {

const char* kTag = "RegionRouter";

struct AutoChoice {
  bool direct = true;
  std::string relay;
};

// Shared between one probe thread and the waiting caller. Shared ownership lets a probe that ends
// after the wait still write its result into live memory.
struct ProbeSlot {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int64_t result = RegionRouter::kUnreachable;
};

// When both locks are needed, loadMutex is taken first. The fetch thread takes only mutex, so it
// can be joined while loadMutex is held.
struct RouterState {
  std::mutex loadMutex;   // ensureLoaded runs once at a time
  std::mutex mutex;       // everything below
  RelayConfig config;
  RelayList table;
  bool loaded = false;
  std::optional<AutoChoice> autoChoice;
  std::unique_ptr<fw::Thread> fetchThread;
  uint64_t generation = 0;  // bumped by configure; a stale refresh installs nothing
};

RouterState& state() {
  static RouterState s;
  return s;
}

RelayConfig currentConfig() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().config;
}

bool equalsIgnoreCase(const std::string& a, const char* b) { return fw::TextUtil::toLowerAscii(a) == fw::TextUtil::toLowerAscii(b); }

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// No running application, a missing file and a read error all give an empty text, so loading
// carries on without an internal list.
std::string readInternalList(const std::string& name) {
  try {
    if (!fw::Application::hasCurrent()) return {};
    fw::FileHandle file = fw::Application::current().getFiles().internal(name);
    if (!file.exists()) return {};
    return file.readString();
  } catch (const std::exception&) {
    return {};
  }
}

void installTable(const RelayList& list, uint64_t generation) {
  // An empty list never replaces the table, so a download that yields nothing leaves the internal
  // list in use.
  if (list.empty()) return;
  std::lock_guard<std::mutex> lock(state().mutex);
  // Checked under the same lock as the write: a fetch started in generation 3 installs nothing
  // once configure has moved on to 4.
  if (state().generation != generation) return;
  state().table = list;
}

}  // namespace

void RegionRouter::configure(RelayConfig config) {
  RouterState& s = state();
  std::lock_guard<std::mutex> load(s.loadMutex);
  std::unique_ptr<fw::Thread> refresh;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Taken out under the lock but joined after it is released, since the fetch thread needs this
    // mutex to finish and would otherwise deadlock with the join.
    refresh = std::move(s.fetchThread);
    ++s.generation;
    s.config = std::move(config);
    s.table = RelayList();
    s.loaded = false;
    s.autoChoice.reset();
  }
  if (refresh && refresh->isStarted()) refresh->join();
}

void RegionRouter::waitForRefresh() {
  RouterState& s = state();
  std::lock_guard<std::mutex> load(s.loadMutex);
  std::unique_ptr<fw::Thread> refresh;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    refresh = std::move(s.fetchThread);
  }
  if (refresh && refresh->isStarted()) refresh->join();
}

void RegionRouter::ensureLoaded() {
  RouterState& s = state();
  std::lock_guard<std::mutex> load(s.loadMutex);
  RelayConfig config;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.loaded) return;
    // Set before the work starts, so loading happens once per configuration and is not repeated
    // when it finds nothing.
    s.loaded = true;
    config = s.config;
    generation = s.generation;
  }
  // Installed before the thread starts; the other way round, the internal list could overwrite a
  // newer download.
  installTable(RelayList::parse(readInternalList(config.internalList)), generation);
  if (config.webHost.empty()) return;
  auto thread = std::make_unique<fw::Thread>(
      "RegionRouter-fetch",
      [config, generation] { installTable(RelayList::parse(RelayListFetcher(config).fetch()), generation); }, true);
  thread->start();
  std::lock_guard<std::mutex> lock(s.mutex);
  // loadMutex is still held, so configure and waitForRefresh cannot slip in between start and this
  // line and miss the running thread.
  s.fetchThread = std::move(thread);
}

bool RegionRouter::isLocalAddress(const std::string& host) {
  std::string h = fw::TextUtil::trim(host);
  return h == "localhost" || h.starts_with("127.") || h.starts_with("192.168.") || h.starts_with("10.") ||
         h.starts_with("169.254.");
}

std::string RegionRouter::route(const LoginClientSettings& settings, const std::string& host) {
  ensureLoaded();
  // Local hosts are settled before the region setting is even read, so they never go through a
  // relay.
  if (!host.empty() && isLocalAddress(host)) return host;
  return route(settings.getProxyRegion(), host);
}

std::string RegionRouter::route(const std::optional<std::string>& region, const std::string& host) {
  ensureLoaded();
  if (!host.empty() && isLocalAddress(host)) return host;
  if (!region || equalsIgnoreCase(*region, "DIRECT")) return host;
  if (equalsIgnoreCase(*region, "AUTO")) return chooseFastest(host);
  // The region is upper-cased for the lookup, so "abc" searches for "ABC". An unknown region falls
  // back to the host.
  std::string relay = table().find(upper(*region));
  return relay.empty() ? host : relay;
}

std::vector<std::string> RegionRouter::getRegions() {
  ensureLoaded();
  std::vector<std::string> regions{"DIRECT", "AUTO"};
  // Works on a copy, so a refresh arriving meanwhile cannot change the entries during the loop.
  RelayList current = table();
  for (const auto& entry : current.entries()) regions.push_back(entry.first);
  return regions;
}

std::string RegionRouter::getDisplayName(const std::optional<std::string>& key) {
  ensureLoaded();
  if (!key) return "Germany";
  std::string trimmed = fw::TextUtil::trim(*key);
  if (equalsIgnoreCase(trimmed, "DIRECT")) return "Germany";
  if (equalsIgnoreCase(trimmed, "AUTO")) return "Auto";
  // A blank key comes back untrimmed, and the check guarantees that out[0] below exists. Otherwise
  // " EUROPE " becomes "Europe".
  if (trimmed.empty()) return *key;
  std::string out = fw::TextUtil::toLowerAscii(trimmed);
  if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

RelayList RegionRouter::table() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().table;
}

std::optional<std::string> RegionRouter::autoChoiceText() {
  std::lock_guard<std::mutex> lock(state().mutex);
  if (!state().autoChoice) return std::nullopt;
  return state().autoChoice->direct ? std::string("direct") : "relay " + state().autoChoice->relay;
}

std::string RegionRouter::chooseFastest(const std::string& host) {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    // A remembered direct choice returns the host of this call, not the one that was measured, so
    // a different host later is not probed again.
    if (state().autoChoice) return state().autoChoice->direct ? host : state().autoChoice->relay;
  }
  ensureLoaded();
  RelayConfig config = currentConfig();
  RelayList relays = table();

  std::vector<std::string> candidates{host};
  for (const auto& entry : relays.entries()) candidates.push_back(entry.second);
  std::map<std::string, std::shared_ptr<ProbeSlot>> slots;
  std::vector<std::shared_ptr<ProbeSlot>> order;
  for (const auto& candidate : candidates) {
    // Addresses shared by several regions are probed once, and both entries read the same slot.
    if (candidate.empty() || slots.count(candidate) != 0) continue;
    auto slot = std::make_shared<ProbeSlot>();
    slots[candidate] = slot;
    order.push_back(slot);
    auto probeFn = config.probe;
    fw::startDetachedThread("probe-" + candidate, [slot, candidate, probeFn] {
      int64_t result = probeFn ? probeFn(candidate) : RegionRouter::probe(candidate);
      std::lock_guard<std::mutex> lock(slot->mutex);
      slot->result = result;
      slot->finished = true;
      slot->done.notify_all();
    });
  }
  for (const auto& slot : order) {
    std::unique_lock<std::mutex> lock(slot->mutex);
    // The probes run side by side, so waiting for one slot gives the others time too. The
    // predicate returns at once for a finished probe and ignores spurious wake-ups.
    slot->done.wait_for(lock, std::chrono::milliseconds(config.probeWaitMs), [&] { return slot->finished; });
  }
  auto resultOf = [&](const std::string& candidate) -> int64_t {
    auto it = slots.find(candidate);
    if (it == slots.end()) return kUnreachable;
    std::lock_guard<std::mutex> lock(it->second->mutex);
    // A probe still running at this point counts as unreachable; the lock is needed because it may
    // be writing now.
    return it->second->finished ? it->second->result : kUnreachable;
  };

  int64_t direct = host.empty() ? kUnreachable : resultOf(host);
  AutoChoice choice;
  int64_t bestTime = direct;
  std::string bestName = host;
  for (const auto& entry : relays.entries()) {
    int64_t t = resultOf(entry.second);
    if (t == kUnreachable) continue;
    // A relay must beat the best time so far by more than the margin. With a margin of 10, say,
    // and direct at 50, a relay at 40 loses and one at 39 wins. A later relay must then beat 39 by
    // the same margin, so table order matters.
    if (t + kRelayMarginMs < bestTime) {
      bestTime = t;
      choice.direct = false;
      choice.relay = entry.second;
      bestName = entry.second;
    }
  }
  // Nothing answered, so the host is used directly. That outcome is remembered below like any
  // other, until the next configure.
  if (bestTime == kUnreachable) {
    choice = AutoChoice();
    bestName = host;
  }
  std::string directText = direct == kUnreachable ? "unreachable" : std::to_string(direct) + "ms";
  fw::Log::info(kTag, "AUTO chose " + bestName + " (direct=" + directText + ")");
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().autoChoice = choice;
  }
  return choice.direct ? host : choice.relay;
}

// Times two connection attempts and keeps the faster one in whole milliseconds, so 12.9 ms counts
// as 12. A failed attempt adds nothing, and two failures leave kUnreachable.
int64_t RegionRouter::probe(const std::string& host) {
  RelayConfig config = currentConfig();
  int64_t best = kUnreachable;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      int64_t start = fw::SystemClock().nanoTime();
      auto socket = TcpSocket::connect(host, config.probePort, config.probeConnectTimeoutMs);
      // Read before closing the socket, so only the connect is measured.
      int64_t end = fw::SystemClock().nanoTime();
      socket->close();
      int64_t ms = (end - start) / 1'000'000;
      if (ms < best) best = ms;
    } catch (const std::exception&) {
    }
  }
  return best;
}

}  // namespace velmar
