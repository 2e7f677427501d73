#include "assets/PackFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmar {

PackFileWriter::PackFileWriter(const std::filesystem::path& file) : file_(file) {
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) throw PackWriteError("cannot open " + file.string() + ": " + std::strerror(errno));
}

PackFileWriter::~PackFileWriter() { close(); }

void PackFileWriter::write(const uint8_t* data, size_t size) {
  if (fd_ < 0) throw PackWriteError("file is closed: " + file_.string());
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw PackWriteError("cannot write " + file_.string() + ": " + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
}

void PackFileWriter::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace velmar
