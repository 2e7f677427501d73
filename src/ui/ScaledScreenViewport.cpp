#include "ui/ScaledScreenViewport.h"

#include <algorithm>

#include "core/ClientUtils.h"
#include "framework/core/Application.h"

namespace velmar {

namespace {
// Desktop windows smaller than this (in pixels) get their interface scaled up.
constexpr float kDesktopReferenceWidth = 1180;
constexpr float kDesktopReferenceHeight = 720;
// The largest desktop scale.
constexpr float kDesktopMaxScale = 1.6f;
// Touch screens at or below this density keep one unit per pixel.
constexpr float kDenseScreen = 1.2f;
}  // namespace

float ScaledScreenViewport::unitsPerPixelFor(std::optional<fw::ApplicationType> type, int screenWidth,
                                             int screenHeight, float density) {
  if (!type) return 1;
  if (fw::isMobile(*type)) {
    if (screenWidth > screenHeight && density > kDenseScreen) return ClientUtils::uiDensityScale / density;
    return 1;
  }
  const float w = static_cast<float>(std::max(1, screenWidth));
  const float h = static_cast<float>(std::max(1, screenHeight));
  return std::max(1.0f, std::min(kDesktopMaxScale, std::max(kDesktopReferenceWidth / w, kDesktopReferenceHeight / h)));
}

void ScaledScreenViewport::update(int screenWidth, int screenHeight, bool centreCamera) {
  std::optional<fw::ApplicationType> type;
  float density = 1;
  if (fw::Application::hasCurrent()) {
    type = fw::Application::current().getType();
    density = fw::Application::current().getDensity();
  }
  setUnitsPerPixel(unitsPerPixelFor(type, screenWidth, screenHeight, density));
  fw::ScreenViewport::update(screenWidth, screenHeight, centreCamera);
}

}  // namespace velmar
