// Parses arbitrary bytes as a properties file: a table or PropertiesError,
// and whatever table comes out is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  velmar::Properties table;
  try {
    table = velmar::Properties::parse(text);
  } catch (const velmar::PropertiesError&) {
    return 0;
  }
  velmar::Properties again = velmar::Properties::parse(table.toText("Packs VELMAR", "date"));
  if (!(again == table)) std::abort();
  return 0;
}
