/*
 * Names the asset kinds that are reloaded as units and converts them to and from text. The lookup
 * by name has no table of its own: it compares against assetKindName for each entry of
 * kAllAssetKinds.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmar {

// The groups of assets that can be rebuilt after a pack download, in
// declaration order.
enum class AssetKind { GRAPHICS, UI, DICTIONARY, LANGUAGE, SOUND, MAP };

// A new kind must be added here as well, or assetKindFromName cannot find it.
inline constexpr std::array<AssetKind, 6> kAllAssetKinds = {AssetKind::GRAPHICS, AssetKind::UI,
                                                            AssetKind::DICTIONARY, AssetKind::LANGUAGE,
                                                            AssetKind::SOUND, AssetKind::MAP};

inline const char* assetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::GRAPHICS: return "GRAPHICS";
    case AssetKind::UI: return "UI";
    case AssetKind::DICTIONARY: return "DICTIONARY";
    case AssetKind::LANGUAGE: return "LANGUAGE";
    case AssetKind::SOUND: return "SOUND";
    case AssetKind::MAP: return "MAP";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "";
}

// Case counts: "MAP" is found, "Map" gives nothing.
inline std::optional<AssetKind> assetKindFromName(std::string_view name) {
  for (AssetKind kind : kAllAssetKinds) {
    if (name == assetKindName(kind)) return kind;
  }
  return std::nullopt;
}

}  // namespace velmar
