#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "assets/AssetReloadTask.h"
#include "net/login/PackDownload.h"

namespace velmar {

class LoginClientSettings;
class LoginProgressListener;
class PackFileWriter;
class PackStore;
class PacketReader;

// The pack download of a login: compares the server's pack list with the
// store, requests the missing packs one after another, writes each into
// its temporary folder, and moves a pack into place only after its size
// checked out. Runs on the login reader thread; the closing operations of
// the connection call reset and abandon under the same lock.
class PackTransfer {
 public:
  struct Callbacks {
    // Sends one login message; throws IoError.
    std::function<void(const std::vector<uint8_t>& payload)> send;
    // Ends the connection with error 1.
    std::function<void()> disconnect;
    // Calls the progress listener, if any, under the connection's listener lock.
    std::function<void(const std::function<void(LoginProgressListener&)>& call)> report;
    std::function<std::string(const std::string& key)> translate;
    // Hands the reload task to the render thread.
    std::function<void(const AssetReloadTask& task)> postReload;
  };

  static constexpr const char* kCounterKey = "id_downloading_game_data_counter_d_of_maxcounter_d";
  static constexpr const char* kWriteError = "Error writing dictionary data";
  // The code of the message that game data could not be saved: outside the
  // 16 bits of the server's own codes, and not 1, so the connecting screen
  // keeps it in front of the closing connection's error.
  static constexpr int kStorageFailureCode = 0x10000;

  PackTransfer(PackStore& store, LoginClientSettings& settings, Callbacks callbacks);
  ~PackTransfer();
  PackTransfer(const PackTransfer&) = delete;
  PackTransfer& operator=(const PackTransfer&) = delete;

  // Messages 50, 40, 41, 42, 43 and 51. A field that runs past the frame throws.
  void handlePackList(PacketReader& reader);
  void beginDownload(PacketReader& reader);
  void beginFile(PacketReader& reader);
  void writeChunk(PacketReader& reader);
  void endDownload();
  void skipPackInfo(PacketReader& reader);

  void startNextDownload();
  // A new connection: everything back to its start.
  void reset();
  // The connection closed: the current file is closed, the temporary
  // folder deleted and the queue emptied.
  void abandon();

  size_t queued() const { return queue_.size(); }
  int startedCount() const { return startedCount_; }
  int totalCount() const { return totalCount_; }
  int64_t totalBytes() const { return totalBytes_; }
  bool isAbandoning() const { return abandoning_; }
  bool hasOpenFile() const { return currentFile_ != nullptr; }

 private:
  void closeFile();
  void deleteTempFolder();
  // A download with nowhere to write: its file messages open nothing, so
  // its first data message ends the connection, and its end fails.
  void refuseDownload(const std::string& why);
  // After a failed write (already reported): the rest of the download is
  // read and dropped until its end message, which then fails the check.
  void abandonDownload(const std::string& why);
  // Closes the file and deletes the temporary folder; nothing to write into.
  void dropFolders();
  void sendRequest(const PackDownload& download);
  void reportProgress();
  // Once a login: the player's message that the data folder cannot take
  // the packs, and why.
  void reportStorageFailure(const std::error_code& reason);
  void saveVersions();

  PackStore& store_;
  LoginClientSettings& settings_;
  Callbacks callbacks_;

  std::deque<PackDownload> queue_;
  std::optional<PackDownload> active_;
  std::unique_ptr<PackFileWriter> currentFile_;
  std::optional<std::filesystem::path> writeFolder_;
  std::optional<std::filesystem::path> finalFolder_;
  std::optional<std::filesystem::path> tempFolder_;
  std::string pack4Name_;
  bool abandoning_ = false;
  bool storageFailureReported_ = false;
  int64_t totalBytes_ = 0;
  int64_t finishedBytes_ = 0;
  int64_t currentBytes_ = 0;
  int64_t expectedSize_ = 0;
  int currentFolder_ = -1;
  int currentVersion_ = -1;
  int totalCount_ = 0;
  int startedCount_ = 0;
};

}  // namespace velmar
