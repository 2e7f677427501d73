/*
 * Downloads the relay list with one blocking libcurl request and returns it with uniform line
 * ends. The body gathers in a local Body through the collect callback, and is used only after the
 * size, the transfer result and the status have been checked, in that order. Each call has its own
 * handle and buffers; the only state shared between calls is the one-time libcurl setup.
 */
#include "net/RelayListFetcher.h"

#include <curl/curl.h>

#include <mutex>

#include "framework/core/Log.h"

namespace velmar {

namespace {

// What collect has received so far; tooLarge tells fetch that the transfer was ended on purpose.
struct Body {
  std::string text;
  bool tooLarge = false;
};

// The limit is tested before appending, so text never exceeds kMaxBodyBytes; a body of exactly
// that size passes. Returning a count other than n makes libcurl stop with a write error.
size_t collect(char* data, size_t size, size_t count, void* target) {
  auto* body = static_cast<Body*>(target);
  size_t n = size * count;
  if (body->text.size() + n > RelayListFetcher::kMaxBodyBytes) {
    body->tooLarge = true;
    return 0;  // ends the transfer
  }
  body->text.append(data, n);
  return n;
}

// Global setup must not run twice at the same time, so call_once makes concurrent first fetches
// wait for one another.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string RelayListFetcher::fetch() const {
  // With no host configured there is no request and no log entry.
  if (config_.webHost.empty()) return {};
  initCurlOnce();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    fw::Log::error("RegionRouter", "remote relays fetch failed: no HTTP client");
    return {};
  }
  std::string url = "https://" + config_.webHost + kPath;
  Body received;
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are not followed: a 302 stays a 302 and ends as the empty text at the status check.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, config_.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config_.fetchConnectTimeoutMs));
  // This limit covers the whole transfer, connecting included, hence the sum: 3000 ms to connect
  // and 5000 ms to read allow 8000 ms in all.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(config_.fetchConnectTimeoutMs) + static_cast<long>(config_.fetchReadTimeoutMs));
  // Keeps libcurl from using signals for timeouts, which would be unsuitable in a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  // Lets libcurl refuse a body whose declared length is too large; collect still guards those that
  // declare none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Tested before the general failure, since a stop by collect would otherwise be logged as a
  // plain write error.
  if (received.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    fw::Log::error("RegionRouter", "remote relays list refused: larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    return {};
  }
  if (result != CURLE_OK) {
    std::string message = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(result));
    fw::Log::error("RegionRouter", "remote relays fetch failed: " + message);
    return {};
  }
  if (status != 200) return {};
  const std::string& body = received.text;
  std::string text;
  size_t start = 0;
  // Turns "a\r\nb" into "a\nb\n": one trailing "\r" is dropped and the last line gains its "\n". A
  // body already ending in "\n" gets no extra blank line, because start then equals the size.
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
