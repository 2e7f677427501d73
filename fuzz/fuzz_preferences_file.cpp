// Loads arbitrary bytes as a preferences file. Whatever the file holds, the
// store opens (an unreadable file counts as empty), every getter answers,
// and what was read survives a save: flushing and reading the file again
// gives the same table. A text the input puts under a key survives too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "framework/core/Preferences.h"
#include "framework/core/TextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsupport::ScratchFolder folder("preferences");
  static bool quiet = (fuzzsupport::silenceLog(), true);
  (void)quiet;
  const std::filesystem::path file = folder.path() / "fuzz.xml";
  fuzzsupport::writeBytes(file, data, size);

  fw::Preferences prefs("fuzz", file);
  for (const std::string& key : prefs.keys()) {
    prefs.getInteger(key);
    prefs.getLong(key);
    prefs.getFloat(key);
    prefs.getBoolean(key);
  }
  std::map<std::string, std::string> loaded = fuzzsupport::tableOf(prefs);
  prefs.flush();
  if (fuzzsupport::tableOf(fw::Preferences("fuzz", file)) != loaded) std::abort();

  // The input as a stored text (the settings document is one such value).
  std::string text(reinterpret_cast<const char*>(data), size);
  // XML holds no NUL character, and the client never stores one.
  if (fw::TextUtil::isValidUtf8(text) && text.find('\0') == std::string::npos) {
    prefs.putString("fuzz_text", text);
    prefs.flush();
    if (fw::Preferences("fuzz", file).getString("fuzz_text") != text) std::abort();
  }
  return 0;
}
