#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw {

enum class FileType {
  Internal,  // read-only files shipped with the program
  Local,     // the player's writable application folder
  Absolute,
};

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileHandle;

// Changes how a handle's bytes are read (for example deciphering). A filter
// travels with child, sibling and parent handles.
class FileReadFilter {
 public:
  virtual ~FileReadFilter() = default;
  // Opens the raw file and returns the stream the reader sees.
  virtual std::unique_ptr<std::istream> open(const FileHandle& file) const = 0;
  virtual bool allowsMemoryMap() const { return false; }
};

// A path under one of the three roots. A value: cheap to copy.
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(std::string path, FileType type, std::filesystem::path root);

  // The path as given (forward slashes), relative to its root for internal
  // and local files.
  const std::string& path() const { return path_; }
  FileType type() const { return type_; }
  // The file on disk.
  std::filesystem::path file() const;
  // file() as text; for an absolute handle its own path, with no path built.
  std::string filePath() const;
  const std::filesystem::path& root() const { return root_; }

  std::string name() const;
  std::string extension() const;
  std::string nameWithoutExtension() const;
  std::string pathWithoutExtension() const;

  bool exists() const;
  bool isDirectory() const;
  // Direct children sorted by name; empty when not a directory.
  std::vector<FileHandle> list() const;
  std::vector<FileHandle> list(const std::string& suffix) const;
  FileHandle child(const std::string& name) const;
  FileHandle sibling(const std::string& name) const;
  FileHandle parent() const;

  // Reading goes through the filter when one is set.
  std::unique_ptr<std::istream> read() const;
  std::string readString() const;
  std::vector<uint8_t> readBytes() const;
  // Reading with no filter: the bytes as stored.
  std::unique_ptr<std::istream> readRaw() const;

  void writeString(const std::string& text, bool append) const;
  void writeBytes(const std::vector<uint8_t>& bytes, bool append) const;
  void writeBytes(const uint8_t* data, size_t size, bool append) const;

  void mkdirs() const;
  // Deletes a file or an empty directory; false when nothing was deleted.
  bool remove() const;
  // Deletes a directory and everything in it; symbolic links are removed,
  // never followed.
  bool deleteDirectory() const;
  int64_t length() const;
  // Milliseconds since the epoch; 0 when unknown.
  int64_t lastModified() const;
  void moveTo(const FileHandle& destination) const;
  bool isSymbolicLink() const;

  FileHandle withFilter(std::shared_ptr<const FileReadFilter> filter) const;
  const std::shared_ptr<const FileReadFilter>& filter() const { return filter_; }
  bool allowsMemoryMap() const { return filter_ ? filter_->allowsMemoryMap() : true; }

  bool operator==(const FileHandle& other) const { return type_ == other.type_ && file() == other.file(); }

 private:
  void requireWritable() const;
  // The whole content, read through the filter in large pieces.
  template <typename Bytes>
  Bytes readWhole() const;

  std::string path_;
  FileType type_ = FileType::Absolute;
  std::filesystem::path root_;
  std::shared_ptr<const FileReadFilter> filter_;
};

// The three roots.
class Files {
 public:
  Files(std::filesystem::path internalRoot, std::filesystem::path localRoot);
  FileHandle internal(const std::string& path) const;
  FileHandle local(const std::string& path) const;
  FileHandle absolute(const std::string& path) const;
  FileHandle get(const std::string& path, FileType type) const;
  const std::filesystem::path& internalRoot() const { return internalRoot_; }
  const std::filesystem::path& localRoot() const { return localRoot_; }
  std::string getLocalStoragePath() const { return localRoot_.string(); }

 private:
  std::filesystem::path internalRoot_;
  std::filesystem::path localRoot_;
};

}  // namespace fw
