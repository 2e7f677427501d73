// Reads arbitrary bytes as a translation file (a downloaded copy in the data
// folder can hold anything). Whatever the input: no crash, no hang, and
// every text comes out trimmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/Translations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view document(reinterpret_cast<const char*>(data), size);
  for (const auto& [key, text] : velmar::Translations::parseLanguageFile(document)) {
    if (!text.empty() && (static_cast<unsigned char>(text.front()) <= 32 ||
                          static_cast<unsigned char>(text.back()) <= 32)) {
      std::abort();
    }
  }
  return 0;
}
