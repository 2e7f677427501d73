/*
 * Replaces a file so that a reader finds either the old content or the new, never a part. The data
 * goes to a temporary beside the target, is synced and closed, and is then renamed over it. The
 * folder is synced before and after the rename, and every system call goes through calls_.
 */
#include "framework/core/AtomicFileWriter.h"

#include <fcntl.h>

#include <cerrno>

namespace fw {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

// A bare name such as "save.xml" has no parent, so its folder is the current one.
fs::path folderOf(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter() : AtomicFileWriter(FileSystemCalls::system()) {}

AtomicFileWriter::AtomicFileWriter(std::shared_ptr<FileSystemCalls> calls) : calls_(std::move(calls)) {}

fs::path AtomicFileWriter::temporaryFor(const fs::path& file) {
  fs::path temporary = file;
  // Appended to the name, which keeps the temporary in the target's folder; rename cannot cross
  // file systems.
  temporary += kTemporarySuffix;
  return temporary;
}

bool AtomicFileWriter::syncFolder(const fs::path& folder) const {
  const int fd = calls_->open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder at all; nothing more can be done there.
  const bool synced = calls_->fsync(fd) == 0 || errno == EINVAL;
  // close may overwrite errno, which the caller still reads for its error.
  const int reason = errno;
  calls_->close(fd);
  errno = reason;
  return synced;
}

void AtomicFileWriter::write(const fs::path& file, const void* data, size_t size) const {
  const fs::path temporary = temporaryFor(file);
  const fs::path folder = folderOf(file);
  // A link at the temporary's name is never written through.
  const int fd = calls_->open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw FileWriteError("cannot create " + temporary.string(), temporary, lastError());

  // Always throws. The reason is passed in by value, read from errno before close and unlink can
  // change it.
  auto fail = [&](const std::string& step, std::error_code reason, bool open) {
    if (open) calls_->close(fd);
    calls_->unlink(temporary.c_str());
    throw FileWriteError("cannot " + step + " " + file.string(), file, reason);
  };

  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  // A write may take only part: if 60 of 100 bytes go through, the next starts at 60 with 40 left.
  while (done < size) {
    const ssize_t n = calls_->write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write", n == 0 ? std::make_error_code(std::errc::io_error) : lastError(), true);
    done += static_cast<size_t>(n);
  }
  if (calls_->fsync(fd) != 0) fail("sync", lastError(), true);
  // The descriptor is not closed a second time after a failed close.
  if (calls_->close(fd) != 0) fail("close", lastError(), false);
  if (!syncFolder(folder)) fail("sync the folder of", lastError(), false);
  // Once this succeeds the new content is in place, even if the last folder sync throws.
  if (calls_->rename(temporary.c_str(), file.c_str()) != 0) fail("replace", lastError(), false);
  // The new name is in place; its folder entry is made durable too.
  if (!syncFolder(folder)) throw FileWriteError("cannot sync the folder of " + file.string(), file, lastError());
}

}  // namespace fw
