/*
 * Decides at each open whether a file's bytes are deciphered or handed out as stored. create
 * attaches the filter to an absolute handle, of finds it again, and open asks PackFileAccess and
 * PackCrypto about the path being read.
 */
#include "assets/EncryptedPackFileHandle.h"

#include "assets/DecryptingInputStream.h"
#include "assets/PackCrypto.h"
#include "assets/PackFileAccess.h"

namespace velmar {

fw::FileHandle EncryptedPackFileHandle::create(const fw::FileHandle& file, std::optional<std::string> packPath) {
  fw::FileHandle absolute(file.filePath(), fw::FileType::Absolute, {});
  return absolute.withFilter(std::make_shared<EncryptedPackFileHandle>(std::move(packPath)));
}

const EncryptedPackFileHandle* EncryptedPackFileHandle::of(const fw::FileHandle& file) {
  // The cast gives null for a handle without a filter or with one of another kind, and
  // requireMappable lets both pass.
  return dynamic_cast<const EncryptedPackFileHandle*>(file.filter().get());
}

void EncryptedPackFileHandle::requireMappable(const fw::FileHandle& file) {
  const EncryptedPackFileHandle* filter = of(file);
  if (filter != nullptr && filter->packPath()) {
    throw fw::FileError("Cannot memory-map an encrypted pack file: " + *filter->packPath());
  }
}

std::unique_ptr<std::istream> EncryptedPackFileHandle::open(const fw::FileHandle& file) const {
  // A derived handle (child, sibling) names another file than the one this
  // filter was made for: decide from its own path.
  std::optional<std::string> path = PackFileAccess::packRelativePath(file.path());
  // Audio files are handed out raw even when their path is marked enciphered. The cipher is chosen
  // by pack path, so it has to be the path of this very file.
  if (path && !PackFileAccess::isAudioFile(*path) && PackCrypto::isEnciphered(*path)) {
    return std::make_unique<DecryptingInputStream>(file.readRaw(), PackCrypto::cipherFor(*path));
  }
  return file.readRaw();
}

}  // namespace velmar
