#pragma once

#include <optional>
#include <string>

#include "framework/graphics/TextureRegion.h"

namespace velmar {

// One picture of the vocation strip: vocation 1 warrior or 2 wizard,
// gender 1 male or 2 female, its portrait and the translation key of its
// description.
class VocationEntry {
 public:
  VocationEntry(int vocationId, int genderId, std::optional<fw::TextureRegion> picture, std::string descriptionKey)
      : vocationId_(vocationId),
        genderId_(genderId),
        picture_(std::move(picture)),
        descriptionKey_(std::move(descriptionKey)) {}

  int getVocationId() const { return vocationId_; }
  int getGenderId() const { return genderId_; }
  const std::optional<fw::TextureRegion>& getPicture() const { return picture_; }
  const std::string& getDescriptionKey() const { return descriptionKey_; }

 private:
  int vocationId_;
  int genderId_;
  std::optional<fw::TextureRegion> picture_;
  std::string descriptionKey_;
};

}  // namespace velmar
