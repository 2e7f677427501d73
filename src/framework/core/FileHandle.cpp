/*
 * Resolves paths against a root folder and reads, writes, lists, moves and deletes the files they
 * name. A handle is a value: child, parent and withFilter copy it and change one field, so root,
 * type and filter carry over. Disk access resolves the path afresh through file(), so nothing
 * about the file is cached. Reads pass through the filter when one is set, and operations that
 * change the disk first call requireWritable. Queries answer false, zero or an empty list on
 * failure, while failed reads, writes and moves throw FileError.
 */
#include "framework/core/FileHandle.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fw {

namespace fs = std::filesystem;

namespace {

// The name and parent lookups search for '/' alone, so backslashes have to be gone before a path
// is stored.
std::string normaliseSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

FileHandle::FileHandle(std::string path, FileType type, fs::path root)
    : path_(normaliseSlashes(std::move(path))), type_(type), root_(std::move(root)) {}

// An empty path on a rooted handle means the root itself, which is what parent() of a top-level
// entry relies on.
fs::path FileHandle::file() const {
  if (type_ == FileType::Absolute || root_.empty()) return fs::path(path_);
  if (path_.empty()) return root_;
  return root_ / fs::path(path_);
}

std::string FileHandle::filePath() const {
  if (type_ == FileType::Absolute || root_.empty()) return path_;
  return file().string();
}

std::string FileHandle::name() const {
  auto pos = path_.find_last_of('/');
  return pos == std::string::npos ? path_ : path_.substr(pos + 1);
}

// Searches the last name only, so a dot in a folder does not count: "v1.2/readme" has no
// extension, and "a/b.tar.gz" gives "gz".
std::string FileHandle::extension() const {
  std::string n = name();
  auto dot = n.find_last_of('.');
  return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

std::string FileHandle::nameWithoutExtension() const {
  std::string n = name();
  auto dot = n.find_last_of('.');
  return dot == std::string::npos ? n : n.substr(0, dot);
}

std::string FileHandle::pathWithoutExtension() const {
  auto dot = path_.find_last_of('.');
  auto slash = path_.find_last_of('/');
  // A dot before the last slash belongs to a folder: "v1.2/readme" comes back whole, while
  // "v1.2/readme.txt" loses ".txt".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path_;
  return path_.substr(0, dot);
}

bool FileHandle::exists() const {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still exists here,
  // though isDirectory(), which follows links, says false.
  return fs::exists(fs::symlink_status(file(), ec)) && !ec;
}

bool FileHandle::isDirectory() const {
  std::error_code ec;
  return fs::is_directory(file(), ec);
}

std::vector<FileHandle> FileHandle::list() const {
  std::vector<FileHandle> children;
  std::error_code ec;
  if (!fs::is_directory(file(), ec)) return children;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file(), ec)) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order; sorting the names makes the result repeatable.
  std::sort(names.begin(), names.end());
  children.reserve(names.size());
  for (const auto& n : names) children.push_back(child(n));
  return children;
}

std::vector<FileHandle> FileHandle::list(const std::string& suffix) const {
  std::vector<FileHandle> result;
  for (auto& f : list()) {
    // Compares the end of the whole name, so the suffix needs its dot to match an extension, and
    // folders can match too.
    if (f.name().ends_with(suffix)) result.push_back(f);
  }
  return result;
}

FileHandle FileHandle::child(const std::string& childName) const {
  FileHandle h = *this;
  // No slash is put before the first name: a path starting with "/" would replace the root when
  // file() joins the two.
  h.path_ = path_.empty() ? normaliseSlashes(childName) : path_ + "/" + normaliseSlashes(childName);
  return h;
}

FileHandle FileHandle::sibling(const std::string& siblingName) const { return parent().child(siblingName); }

FileHandle FileHandle::parent() const {
  FileHandle h = *this;
  auto pos = path_.find_last_of('/');
  if (pos == std::string::npos) {
    // A rooted handle stops at its root: the parent of "a" is "", and the parent of that is ""
    // again.
    h.path_ = std::string(type_ == FileType::Absolute ? "/" : "");
  } else if (pos == 0) {
    h.path_ = std::string("/");
  } else {
    h.path_ = path_.substr(0, pos);
  }
  return h;
}

// A filter's open() has to get the stored bytes from here, since read() on the same handle would
// call the filter again.
std::unique_ptr<std::istream> FileHandle::readRaw() const {
  auto stream = std::make_unique<std::ifstream>(file(), std::ios::binary);
  if (!*stream) throw FileError("Error reading file: " + path_ + " (" + file().string() + ")");
  return stream;
}

std::unique_ptr<std::istream> FileHandle::read() const {
  // Checked up front because on some systems opening a directory as a stream succeeds and only the
  // reading fails.
  if (isDirectory()) throw FileError("Cannot open a stream to a directory: " + path_);
  if (filter_) return filter_->open(*this);
  return readRaw();
}

template <typename Bytes>
Bytes FileHandle::readWhole() const {
  auto in = read();
  Bytes bytes;
  // The stored size as a first guess (a filter may read more or fewer
  // bytes): one buffer for the usual file instead of one doubled and copied
  // as it fills, and copied once more at the end.
  constexpr int64_t kLargestGuess = int64_t{64} << 20;
  int64_t stored = length();
  if (stored > 0) bytes.reserve(static_cast<size_t>(std::min(stored, kLargestGuess)));
  char chunk[16 * 1024];
  // The last, short read sets the stream's fail state but still delivers bytes, so the loop tests
  // gcount instead. A 20 KiB file gives 16384 bytes, then 4096, then 0, which ends it.
  while (in->read(chunk, sizeof chunk), in->gcount() > 0) {
    const auto* first = reinterpret_cast<const typename Bytes::value_type*>(chunk);
    bytes.insert(bytes.end(), first, first + in->gcount());
  }
  return bytes;
}

std::string FileHandle::readString() const { return readWhole<std::string>(); }

std::vector<uint8_t> FileHandle::readBytes() const { return readWhole<std::vector<uint8_t>>(); }

// Looks at the handle's type only; permissions on disk show up later, when the operation itself
// fails.
void FileHandle::requireWritable() const {
  if (type_ == FileType::Internal) throw FileError("Cannot write to an internal file: " + path_);
}

void FileHandle::writeString(const std::string& text, bool append) const {
  writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), append);
}

void FileHandle::writeBytes(const std::vector<uint8_t>& bytes, bool append) const {
  writeBytes(bytes.data(), bytes.size(), append);
}

void FileHandle::writeBytes(const uint8_t* data, size_t size, bool append) const {
  requireWritable();
  std::error_code ec;
  // The error is not checked here: if the folder could not be made, opening the file below fails
  // and throws.
  fs::create_directories(file().parent_path(), ec);
  std::ofstream out(file(), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) throw FileError("Error writing file: " + path_ + " (" + file().string() + ")");
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Flushing before the check brings out errors on bytes still buffered; the destructor would drop
  // them silently.
  out.flush();
  if (!out) throw FileError("Error writing file: " + path_ + " (" + file().string() + ")");
}

// Does not report failure; a caller that depends on the folder can ask isDirectory() afterwards.
void FileHandle::mkdirs() const {
  requireWritable();
  std::error_code ec;
  fs::create_directories(file(), ec);
}

bool FileHandle::remove() const {
  requireWritable();
  std::error_code ec;
  return fs::remove(file(), ec);
}

bool FileHandle::deleteDirectory() const {
  requireWritable();
  std::error_code ec;
  auto target = file();
  auto status = fs::symlink_status(target, ec);
  // Judged by the link itself, so a dangling link still counts as something to delete. The error
  // test after remove_all is needed because its count on failure is the largest unsigned value,
  // which would pass as more than zero.
  if (ec || !fs::exists(status)) return false;
  // remove_all removes links themselves and does not descend through them.
  return fs::remove_all(target, ec) > 0 && !ec;
}

int64_t FileHandle::length() const {
  std::error_code ec;
  auto size = fs::file_size(file(), ec);
  // An unreadable size and an empty file both give 0, so readWhole() takes 0 as no guess and still
  // reads.
  return ec ? 0 : static_cast<int64_t>(size);
}

int64_t FileHandle::lastModified() const {
  std::error_code ec;
  auto time = fs::last_write_time(file(), ec);
  if (ec) return 0;
  // GCC 12 has no clock_cast: shift by the two clocks' current difference.
  auto system = std::chrono::system_clock::now() + (time - fs::file_time_type::clock::now());
  return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

// Both ends must be writable, since the source disappears. An existing destination file is
// replaced, and a move between file systems throws because rename cannot copy.
void FileHandle::moveTo(const FileHandle& destination) const {
  requireWritable();
  destination.requireWritable();
  std::error_code ec;
  fs::create_directories(destination.file().parent_path(), ec);
  fs::rename(file(), destination.file(), ec);
  if (ec) throw FileError("Cannot move " + path_ + " to " + destination.path() + ": " + ec.message());
}

bool FileHandle::isSymbolicLink() const {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(file(), ec));
}

// Passing null gives a handle that reads the bytes as stored; this handle keeps its own filter.
FileHandle FileHandle::withFilter(std::shared_ptr<const FileReadFilter> filter) const {
  FileHandle h = *this;
  h.filter_ = std::move(filter);
  return h;
}

Files::Files(fs::path internalRoot, fs::path localRoot)
    : internalRoot_(std::move(internalRoot)), localRoot_(std::move(localRoot)) {}

FileHandle Files::internal(const std::string& path) const { return FileHandle(path, FileType::Internal, internalRoot_); }
FileHandle Files::local(const std::string& path) const { return FileHandle(path, FileType::Local, localRoot_); }
// The empty root makes file() use the path exactly as it stands.
FileHandle Files::absolute(const std::string& path) const { return FileHandle(path, FileType::Absolute, {}); }

FileHandle Files::get(const std::string& path, FileType type) const {
  switch (type) {
    case FileType::Internal: return internal(path);
    case FileType::Local: return local(path);
    case FileType::Absolute: return absolute(path);
  }
  return absolute(path);
}

}  // namespace fw
