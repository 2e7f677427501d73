/*
 * Turns the pack messages of one login into folders in the pack store. The pack list fills a
 * queue, and one request is sent at a time; the server answers with a download header, then files
 * with their data, then an end message, which checks the result and starts the next request. Until
 * that check the bytes live in a temporary folder, so a broken transfer leaves the installed pack
 * as it was. A set writeFolder_ means there is somewhere to write, an open currentFile_ that data
 * may arrive, and abandoning_ that data is read and dropped. Once the queue is empty, the reload
 * and the closing messages follow.
 */
#include "net/login/PackTransfer.h"

#include <algorithm>
#include <iostream>

#include "assets/PackFileWriter.h"
#include "assets/PackStore.h"
#include "core/PlaceholderFormatter.h"
#include "core/StorageFailureText.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "net/login/LoginClientSettings.h"
#include "net/login/LoginProgressListener.h"
#include "net/socket/IoError.h"
#include "net/wire/PacketReader.h"
#include "net/wire/PacketWriter.h"

namespace velmar {

namespace fs = std::filesystem;

namespace {
const char* kTag = "LoginClient";
}

PackTransfer::PackTransfer(PackStore& store, LoginClientSettings& settings, Callbacks callbacks)
    : store_(store), settings_(settings), callbacks_(std::move(callbacks)) {}

// Defined here because the header only declares PackFileWriter, and unique_ptr needs the complete
// type to destroy it. Only the file is closed; deleting the temporary folder is left to abandon
// and reset.
PackTransfer::~PackTransfer() { closeFile(); }

// Reads five sections in a fixed order, each a one-byte count followed by its entries. An entry is
// read in full even when it is not wanted, because the next one starts right behind it. New
// entries are added to whatever the queue holds, so reset has to come before a new login's list.
void PackTransfer::handlePackList(PacketReader& reader) {
  // Graphics packs.
  int count = reader.readU8();
  for (int i = 0; i < count; ++i) {
    int number = reader.readU8();
    int version = reader.readU16();
    int64_t size = reader.readI32();
    reader.readU8();
    if (!store_.isPackCurrent(number, version, size)) {
      // The list gives no tile size, so the client's own setting is stored here and later sent
      // with the request.
      queue_.push_back(PackDownload{PackType::GRAPHICS, number, settings_.getTileSize(), version, "", size});
    }
  }
  // Dictionaries: only the one this client decodes maps with.
  count = reader.readU8();
  const int dictionary = settings_.getDictionaryVersion();
  for (int i = 0; i < count; ++i) {
    int version = reader.readU16();
    int64_t size = reader.readI32();
    int id = reader.readU8();
    // Skipping is possible only now that all three fields are read; an earlier exit would leave
    // the reader in the middle of the entry.
    if (id != dictionary) continue;
    // The stored key is compared, and written only once the download completed.
    if (!store_.isDictionaryCurrent(id, version, size)) {
      queue_.push_back(PackDownload{PackType::DICTIONARY, id, 0, version, "", size});
    }
  }
  // Not used.
  count = reader.readU8();
  for (int i = 0; i < count; ++i) {
    reader.readU16();
    reader.readI32();
    reader.readString();
  }
  // Sound packs.
  count = reader.readU8();
  for (int i = 0; i < count; ++i) {
    int version = reader.readU16();
    int64_t size = reader.readI32();
    std::string name = reader.readString();
    if (fw::TextUtil::toLowerAscii(name) == "ogg") {
      if (!store_.isSoundCurrent(name, version, size)) {
        queue_.push_back(PackDownload{PackType::SOUND, 0, 0, version, name, size});
      }
    } else {
      // Other sound formats are not downloaded; their version is just noted, and the saveVersions
      // call after the last section writes it out.
      store_.versions().set("sound" + name, std::to_string(version));
    }
  }
  // Map packs are streamed live, never downloaded.
  count = reader.readU8();
  for (int i = 0; i < count; ++i) {
    int version = reader.readU16();
    int64_t size = reader.readI32();
    int number = reader.readU8();
    std::cout << "[MapGuard] skipped map pack " << number << " (v" << version << ", " << size
              << "B) \u2014 live-streamed, not downloaded" << std::endl;
  }

  saveVersions();
  // The totals are fixed before the first request takes an entry off the queue. With three queued
  // packs the counter runs from 1 of 3 to 3 of 3 while queue_ shrinks.
  totalCount_ = static_cast<int>(queue_.size());
  startedCount_ = 0;
  totalBytes_ = 0;
  for (const auto& d : queue_) totalBytes_ += d.size;
  finishedBytes_ = 0;
  currentBytes_ = 0;
  startNextDownload();
}

// Runs after the pack list and again after each download's end, so at most one pack is under way.
// An empty queue finishes the transfer, also when the list asked for nothing.
void PackTransfer::startNextDownload() {
  if (queue_.empty()) {
    // The flag is true once a pack was requested in this login, even if that pack later failed its
    // check.
    callbacks_.postReload(AssetReloadTask(startedCount_ >= 1, AssetReloadTask::packKinds()));
    try {
      const int world = settings_.getWorldNumber();
      callbacks_.send({18, static_cast<uint8_t>(world & 0xFF)});
      callbacks_.report([&](LoginProgressListener& listener) {
        listener.onProgress(0.5f);
        listener.onStatus(callbacks_.translate("id_motd_received"));
      });
      // The world number goes out low byte first: world 300 is sent as 44, 1.
      callbacks_.send({17, static_cast<uint8_t>(world & 0xFF), static_cast<uint8_t>((world >> 8) & 0xFF)});
    } catch (const IoError& e) {
      fw::Log::error(kTag, "could not finish the pack transfer", e);
      callbacks_.disconnect();
    }
    return;
  }
  // Counted before the text is built, so the first pack shows as 1 and not 0.
  ++startedCount_;
  // Taken before the report: a listener may close the connection from it.
  PackDownload next = queue_.front();
  queue_.pop_front();
  // endDownload needs this entry to know which dictionary or sound key to write.
  active_ = next;
  callbacks_.report([&](LoginProgressListener& listener) {
    listener.onStatus(
        PlaceholderFormatter::fillNumbers(callbacks_.translate(kCounterKey), {startedCount_, totalCount_}));
  });
  try {
    sendRequest(next);
  } catch (const IoError& e) {
    fw::Log::error(kTag, "could not request a pack", e);
    callbacks_.disconnect();
  }
}

// The first byte of each payload is the message number, the rest its arguments. Numbers are cut to
// their low byte, which loses nothing for those the pack list gave as one byte.
void PackTransfer::sendRequest(const PackDownload& download) {
  switch (download.type) {
    case PackType::GRAPHICS:
      callbacks_.send({12, static_cast<uint8_t>(download.number & 0xFF), static_cast<uint8_t>(download.tileSize & 0xFF), 1});
      break;
    case PackType::DICTIONARY:
      callbacks_.send({13, static_cast<uint8_t>(settings_.getDictionaryVersion() & 0xFF)});
      break;
    case PackType::SOUND: {
      PacketWriter writer;
      writer.writeU8(20);
      writer.writeString("ogg");
      callbacks_.send(writer.toBytes());
      break;
    }
    case PackType::MAP:
      callbacks_.send({11, static_cast<uint8_t>(download.number & 0xFF)});
      break;
  }
}

// The header is read completely before any state changes, so a truncated message throws with the
// previous download still in place. writeFolder_ is set last, after both folders exist; an exit
// before that leaves it empty, and beginFile then opens nothing.
void PackTransfer::beginDownload(PacketReader& reader) {
  int folder = reader.readU8();
  int version = reader.readU16();
  int64_t size = reader.readI32();
  reader.readU8();
  std::string name = reader.readString();

  // A download left without its end message is dropped.
  closeFile();
  deleteTempFolder();
  // Cleared here as well as in endDownload, since a download whose end message never came would
  // otherwise make this one drop its data.
  abandoning_ = false;
  writeFolder_.reset();
  finalFolder_.reset();
  currentFolder_ = folder;
  currentVersion_ = version;
  expectedSize_ = size;
  currentBytes_ = 0;
  pack4Name_.clear();

  fs::path finalFolder = store_.packFolder(folder);
  // Folder 4 holds named subfolders, and the name comes from the server; the store decides whether
  // it is acceptable. The name is kept for endDownload, which records it with the version.
  if (folder == 4) {
    auto sub = store_.pack4Folder(name);
    if (!sub) {
      refuseDownload("refused pack 4 folder name");
      return;
    }
    finalFolder = *sub;
    pack4Name_ = name;
  }
  fs::path tempFolder = PackStore::tempFolderFor(finalFolder);
  // A link planted where a pack folder belongs is removed, never followed.
  for (const fs::path& p : {finalFolder.parent_path(), finalFolder}) {
    std::error_code ec;
    // The parent goes first, because a link there would redirect the folder below it. The data
    // folder itself is exempt and may be a link. fs::remove deletes the link and not what it
    // points to.
    if (p != store_.dataFolder() && fs::is_symlink(fs::symlink_status(p, ec))) fs::remove(p, ec);
  }
  // The pack's own folders are the client's: any reason they cannot be
  // made is one the player must hear of.
  std::error_code reason;
  if (!store_.makeFolders(finalFolder, &reason)) {
    if (reason) reportStorageFailure(reason);
    refuseDownload("cannot create " + finalFolder.string());
    return;
  }
  // Leftover files from an earlier attempt would be counted by endDownload's size check and fail a
  // complete download.
  PackStore::deleteRecursively(tempFolder);
  if (!store_.makeFolders(tempFolder, &reason)) {
    if (reason) reportStorageFailure(reason);
    refuseDownload("cannot create " + tempFolder.string());
    return;
  }
  finalFolder_ = finalFolder;
  tempFolder_ = tempFolder;
  writeFolder_ = tempFolder;
}

// Opens the file that the following data messages fill. The path is read before the early return
// so the message is consumed either way, and the previous file is closed first: files have no end
// message of their own.
void PackTransfer::beginFile(PacketReader& reader) {
  std::string path = reader.readString();
  closeFile();
  if (abandoning_ || !writeFolder_) return;
  // A file that is refused or cannot be opened stays closed: the next data
  // message finds no open file and ends the connection.
  auto file = store_.containedPath(*writeFolder_, path);
  if (!file) {
    fw::Log::error(kTag, "pack " + std::to_string(currentFolder_) + ": refused file path, no file opened");
    return;
  }
  // Inside the download only a full disk or a refusal of the system counts
  // as the storage's fault; a name that cannot be a file is the server's.
  std::error_code reason;
  // The path may name subfolders inside the pack, which have to exist before the file can be
  // opened.
  if (!store_.makeFolders(file->parent_path(), &reason)) {
    fw::Log::error(kTag, "pack " + std::to_string(currentFolder_) + ": cannot create the folder of " + file->string());
    if (StorageFailureText::isStorageReason(reason)) reportStorageFailure(reason);
    return;
  }
  try {
    currentFile_ = std::make_unique<PackFileWriter>(*file, store_.fileSystemCalls());
  } catch (const PackWriteError& e) {
    fw::Log::error(kTag, "cannot open a pack file", e);
    if (StorageFailureText::isStorageReason(e.reason())) reportStorageFailure(e.reason());
  }
}

// Appends one block of up to 65535 bytes to the open file. The block is taken from the reader
// before any check, so an abandoned download still consumes its messages.
void PackTransfer::writeChunk(PacketReader& reader) {
  int n = reader.readU16();
  std::vector<uint8_t> data = reader.readBytes(static_cast<size_t>(n));
  if (abandoning_) return;
  if (!currentFile_) {
    fw::Log::error(kTag, "pack data without an open file");
    callbacks_.disconnect();
    return;
  }
  try {
    currentFile_->write(data.data(), data.size());
  } catch (const PackWriteError& e) {
    fw::Log::error(kTag, "cannot write a pack file", e);
    // Sent for each failed write. A storage fault adds its own message, with the reason, before
    // the connection ends; another fault costs only this pack, and the queue goes on after its end
    // message.
    callbacks_.report([](LoginProgressListener& listener) { listener.onError(1, kWriteError); });
    if (StorageFailureText::isStorageReason(e.reason())) {
      // Every later pack would fail the same way, and the world cannot be
      // shown without them: the login ends with the reason on screen.
      reportStorageFailure(e.reason());
      callbacks_.disconnect();
      return;
    }
    abandonDownload("write failed");
    return;
  }
  // Counted only after the write succeeded, because endDownload compares this sum with the
  // announced size.
  currentBytes_ += n;
  reportProgress();
}

void PackTransfer::reportProgress() {
  // The transfer fills the bar from 0.2 to 1.0: 250 of 1000 bytes give 0.2 + 0.8 * 0.25 = 0.4. A
  // total of zero counts as complete and avoids the division, and the clamp holds the bar at 1.0
  // when more arrives than the list announced.
  double ratio = totalBytes_ <= 0 ? 1.0 : static_cast<double>(finishedBytes_ + currentBytes_) / static_cast<double>(totalBytes_);
  double progress = std::clamp(0.2 + 0.8 * ratio, 0.0, 1.0);
  callbacks_.report([progress](LoginProgressListener& listener) { listener.onProgress(static_cast<float>(progress)); });
}

// Decides whether the download becomes the installed pack. The file is closed first so that its
// size on disk is final when it is measured.
void PackTransfer::endDownload() {
  closeFile();
  bool abandoned = abandoning_;
  abandoning_ = false;
  // Without a temporary folder the size is -1, which can't equal an expected size above zero, so a
  // refused download fails here.
  int64_t visible = tempFolder_ ? PackStore::sizeOfVisibleFiles(*tempFolder_) : -1;
  // Both the bytes received and the bytes on disk must match the header. With 1000 expected, 1000
  // received but only 900 on disk is a failure.
  bool good = !abandoned && expectedSize_ > 0 && currentBytes_ == expectedSize_ && visible == expectedSize_;
  if (good && tempFolder_ && finalFolder_) {
    const std::string key = "pack" + std::to_string(currentFolder_);
    // The old folder has to go first, since a directory can't be renamed onto one that still has
    // files in it. The version keys are set only after the move, so a failed move never records
    // the new version.
    PackStore::deleteRecursively(*finalFolder_);
    try {
      store_.rename(*tempFolder_, *finalFolder_);
      PackStore::writeMarker(*finalFolder_);
      store_.versions().set(key, std::to_string(currentVersion_));
      if (currentFolder_ == 4) store_.versions().set(PackStore::kPack4FolderKey, pack4Name_);
      // These keys take the version from the pack list, kept in active_, while the pack key above
      // takes the one from the download header.
      if (active_ && active_->type == PackType::DICTIONARY) {
        store_.versions().set("dict" + std::to_string(active_->number), std::to_string(active_->version));
      } else if (active_ && active_->type == PackType::SOUND) {
        store_.versions().set("sound" + active_->name, std::to_string(active_->version));
      }
      saveVersions();
    } catch (const std::exception& e) {
      // The old folder is gone and the new one did not arrive: the pack is
      // absent, and the next login fetches it from a clean start.
      fw::Log::error(kTag, "could not move pack " + std::to_string(currentFolder_) + " into place", e);
      PackStore::deleteRecursively(*tempFolder_);
      // Only a filesystem_error carries a system error code; other exceptions are just logged.
      if (const auto* failure = dynamic_cast<const fs::filesystem_error*>(&e);
          failure && StorageFailureText::isStorageReason(failure->code())) {
        reportStorageFailure(failure->code());
      }
      if (store_.versions().remove(key)) saveVersions();
    }
    finishedBytes_ += currentBytes_;
  } else {
    if (tempFolder_) PackStore::deleteRecursively(*tempFolder_);
    fw::Log::info(kTag, "pack " + std::to_string(currentFolder_) + " failed its check (" + std::to_string(currentBytes_) +
                            " of " + std::to_string(expectedSize_) + " bytes)");
  }
  tempFolder_.reset();
  finalFolder_.reset();
  writeFolder_.reset();
  // Must happen before startNextDownload, which sets active_ for the next pack. A pack that failed
  // is no longer in the queue, so this login does not ask for it again.
  active_.reset();
  currentBytes_ = 0;
  startNextDownload();
}

void PackTransfer::saveVersions() {
  std::error_code reason;
  if (!store_.saveVersions(&reason) && reason) reportStorageFailure(reason);
}

void PackTransfer::reportStorageFailure(const std::error_code& reason) {
  if (storageFailureReported_) return;
  // Later packs would usually hit the same fault, so the player is told once; only reset clears
  // the flag.
  storageFailureReported_ = true;
  fw::Log::error(kTag, "game data cannot be saved in " + store_.dataFolder().string() + ": " + reason.message());
  const std::string text =
      StorageFailureText::fill(callbacks_.translate(StorageFailureText::keyFor(reason)), store_.dataFolder());
  callbacks_.report([&text](LoginProgressListener& listener) { listener.onError(kStorageFailureCode, text); });
}

void PackTransfer::skipPackInfo(PacketReader& reader) {
  reader.readU8();
  reader.readU16();
  reader.readI32();
  reader.readString();
}

// Leaves abandoning_ false, which separates it from abandonDownload: the next data message finds
// no open file and ends the connection.
void PackTransfer::refuseDownload(const std::string& why) {
  fw::Log::error(kTag, "pack " + std::to_string(currentFolder_) + " download refused: " + why);
  dropFolders();
}

void PackTransfer::abandonDownload(const std::string& why) {
  fw::Log::error(kTag, "pack " + std::to_string(currentFolder_) + " download abandoned: " + why);
  dropFolders();
  // Makes writeChunk discard data without ending the connection and endDownload treat the pack as
  // failed, whatever the byte counts say.
  abandoning_ = true;
}

// The file is closed before its folder is deleted, because some systems refuse to remove an open
// file.
void PackTransfer::dropFolders() {
  closeFile();
  deleteTempFolder();
  writeFolder_.reset();
  finalFolder_.reset();
}

void PackTransfer::closeFile() {
  if (currentFile_) {
    currentFile_->close();
    currentFile_.reset();
  }
}

void PackTransfer::deleteTempFolder() {
  if (tempFolder_) PackStore::deleteRecursively(*tempFolder_);
  tempFolder_.reset();
}

void PackTransfer::reset() {
  dropFolders();
  queue_.clear();
  active_.reset();
  abandoning_ = false;
  storageFailureReported_ = false;
  totalBytes_ = finishedBytes_ = currentBytes_ = expectedSize_ = 0;
  totalCount_ = startedCount_ = 0;
  currentFolder_ = currentVersion_ = -1;
}

// Unlike reset, this keeps the counters and the storage failure flag, so they stay readable after
// the close and the message is not repeated before the next login.
void PackTransfer::abandon() {
  dropFolders();
  queue_.clear();
  abandoning_ = false;
}

}  // namespace velmar
