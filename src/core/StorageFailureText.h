#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace velmar {

// The player's message when game data could not be saved: which key says
// why (a full disk, or a folder that refuses writes) and where.
class StorageFailureText {
 public:
  static constexpr const char* kDiskFullKey = "id_game_data_not_saved_disk_full_s";
  static constexpr const char* kNotWritableKey = "id_game_data_not_saved_folder_not_writable_s";

  // A reason the player can do something about: no room, or no right to
  // write. Other failures (a name the server sent that cannot be a file)
  // are not the storage's fault.
  static bool isStorageReason(const std::error_code& reason);
  static bool isDiskFull(const std::error_code& reason);
  static const char* keyFor(const std::error_code& reason);
  // The translated text with the folder in its place.
  static std::string fill(std::string_view translated, const std::filesystem::path& folder);
};

}  // namespace velmar
