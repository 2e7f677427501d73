#pragma once

namespace velmar {

// What a queued pack download asks the login server for.
enum class PackType { GRAPHICS, DICTIONARY, SOUND, MAP };

}  // namespace velmar
