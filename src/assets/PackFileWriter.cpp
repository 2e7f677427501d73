/*
 * Sends chunks to a file through replaceable system calls. The constructor opens the descriptor,
 * each write stores its whole chunk or throws, and the destructor closes; a descriptor of -1 means
 * closed, so later writes throw and a second close does nothing.
 */
#include "assets/PackFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velmar {

namespace {
std::error_code lastError() { return std::error_code(errno, std::generic_category()); }
}  // namespace

PackFileWriter::PackFileWriter(const std::filesystem::path& file, std::shared_ptr<fw::FileSystemCalls> calls)
    : file_(file), calls_(std::move(calls)) {
  fd_ = calls_->open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) throw PackWriteError("cannot open " + file.string(), file, lastError());
}

PackFileWriter::~PackFileWriter() { close(); }

void PackFileWriter::write(const uint8_t* data, size_t size) {
  if (fd_ < 0) throw PackWriteError("file is closed", file_, std::make_error_code(std::errc::bad_file_descriptor));
  size_t done = 0;
  while (done < size) {
    // May take less than asked: 600 of 1000 bytes leaves 400 to send from data + 600.
    ssize_t n = calls_->write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 sets no errno, so a general I/O error is reported for it.
      throw PackWriteError("cannot write " + file_.string(), file_,
                           n == 0 ? std::make_error_code(std::errc::io_error) : lastError());
    }
    done += static_cast<size_t>(n);
  }
}

void PackFileWriter::close() {
  if (fd_ < 0) return;
  calls_->close(fd_);
  fd_ = -1;
}

}  // namespace velmar
