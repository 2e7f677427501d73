/*
 * Downloads the relay list as text over HTTPS, with libcurl opened at run time instead of linked.
 * fetch gets the resolved functions from calls(), sets up one transfer whose data collect gathers
 * in a Body, and then sorts the outcome into text or the empty text. The function table is shared
 * through a shared_ptr, so the library stays open while a fetch uses it. Size is limited twice: by
 * curl when the server announces a length, and by collect for what really arrives.
 */
#include "net/relay/RelayListFetcher.h"

#include <curl/curl.h>

#include <memory>

#include "framework/core/Log.h"
#include "framework/core/SharedLibrary.h"

namespace velmar {

namespace {

struct Body {
  std::string text;
  bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* target) {
  auto* body = static_cast<Body*>(target);
  size_t n = size * count;
  // Tested before appending, so text never grows past the limit: exactly 1048576 bytes pass, one
  // more is refused.
  if (body->text.size() + n > RelayListFetcher::kMaxBodyBytes) {
    // Returning fewer bytes than were offered makes curl fail with a general write error; the flag
    // lets fetch tell this case apart.
    body->tooLarge = true;
    return 0;  // ends the transfer
  }
  body->text.append(data, n);
  return n;
}

}  // namespace

// The HTTP client and what of it the fetch calls, opened when a list is
// first fetched rather than at start-up; the header gives the types only.
struct RelayListFetcher::Calls {
  fw::SharedLibrary library;
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_global_cleanup) globalCleanup = nullptr;
  decltype(&curl_easy_init) init = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
  decltype(&curl_easy_strerror) strerror = nullptr;
  bool complete = false;

  explicit Calls(const std::vector<const char*>& names) : library(names) {
    // The chain stops at the first missing symbol, so globalInit runs only when every pointer is
    // set. complete therefore also means that the destructor owes a globalCleanup, which runs
    // while library is still open.
    complete = library.resolve("curl_global_init", globalInit) &&
               library.resolve("curl_global_cleanup", globalCleanup) && library.resolve("curl_easy_init", init) &&
               library.resolve("curl_easy_setopt", setopt) && library.resolve("curl_easy_perform", perform) &&
               library.resolve("curl_easy_getinfo", getinfo) && library.resolve("curl_easy_cleanup", cleanup) &&
               library.resolve("curl_easy_strerror", strerror) && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }
  ~Calls() {
    if (complete) globalCleanup();
  }
  Calls(const Calls&) = delete;
  Calls& operator=(const Calls&) = delete;
};

std::shared_ptr<const RelayListFetcher::Calls> RelayListFetcher::calls() const {
  // Compared as strings, since equal names may sit at different addresses.
  if (curlLibrary_.size() == 1 && std::string(curlLibrary_.front()) == kCurlLibrary) {
    // The usual library is opened once for the process and kept.
    static const std::shared_ptr<const Calls> usual = std::make_shared<const Calls>(curlLibrary_);
    return usual;
  }
  return std::make_shared<const Calls>(curlLibrary_);
}

std::string RelayListFetcher::fetch() const {
  if (config_.webHost.empty()) return {};
  std::shared_ptr<const Calls> http = calls();
  CURL* curl = http->complete ? http->init() : nullptr;
  if (curl == nullptr) {
    fw::Log::error("RegionRouter", "remote relays fetch failed: no HTTP client");
    return {};
  }
  std::string url = "https://" + config_.webHost + kPath;
  Body received;
  char error[CURL_ERROR_SIZE] = {0};
  http->setopt(curl, CURLOPT_URL, url.c_str());
  http->setopt(curl, CURLOPT_HTTPGET, 1L);
  http->setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  http->setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // A redirect is not followed; its 3xx status then falls under the non-200 case and gives the
  // empty text.
  http->setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  http->setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  http->setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config_.caFile.empty()) http->setopt(curl, CURLOPT_CAINFO, config_.caFile.c_str());
  http->setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config_.fetchConnectTimeoutMs));
  // This limit covers the whole transfer, connecting included, hence the sum: 3500 + 3500 gives
  // 7000 ms by default.
  http->setopt(curl, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(config_.fetchConnectTimeoutMs) + static_cast<long>(config_.fetchReadTimeoutMs));
  // Keeps curl from using signals for its timeouts, which would be unsafe in a process with
  // several threads.
  http->setopt(curl, CURLOPT_NOSIGNAL, 1L);
  http->setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  http->setopt(curl, CURLOPT_WRITEDATA, &received);
  http->setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  http->setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode result = http->perform(curl);
  long status = 0;
  http->getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  http->cleanup(curl);
  // Checked before the general failure, because a transfer ended by collect also has a result
  // other than CURLE_OK.
  if (received.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    fw::Log::error("RegionRouter", "remote relays list refused: larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    return {};
  }
  if (result != CURLE_OK) {
    std::string message = error[0] != '\0' ? std::string(error) : std::string(http->strerror(result));
    fw::Log::error("RegionRouter", "remote relays fetch failed: " + message);
    return {};
  }
  if (status != 200) return {};
  const std::string& body = received.text;
  std::string text;
  size_t start = 0;
  // Line ends are made uniform: "a\r\nb" becomes "a\nb\n". A final newline in the body does not
  // add an empty line.
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\n";
    start = end + 1;
  }
  return text;
}

}  // namespace velmar
