/*
 * Sorts storage errors into a full disk or refused writing, and fills the folder into the message
 * chosen for them.
 */
#include "core/StorageFailureText.h"

#include <cerrno>

#include "core/PlaceholderFormatter.h"

namespace velmar {

bool StorageFailureText::isDiskFull(const std::error_code& reason) {
  // An exceeded quota counts as a full disk; std::errc has no name for it, hence the raw code.
  return reason == std::errc::no_space_on_device || reason == std::error_code(EDQUOT, std::generic_category());
}

bool StorageFailureText::isStorageReason(const std::error_code& reason) {
  return isDiskFull(reason) || reason == std::errc::read_only_file_system || reason == std::errc::permission_denied ||
         reason == std::errc::operation_not_permitted;
}

const char* StorageFailureText::keyFor(const std::error_code& reason) {
  // Every other reason gets the not-writable key, so isStorageReason should be asked first.
  return isDiskFull(reason) ? kDiskFullKey : kNotWritableKey;
}

std::string StorageFailureText::fill(std::string_view translated, const std::filesystem::path& folder) {
  return PlaceholderFormatter::fill(translated, {folder.string()});
}

}  // namespace velmar
