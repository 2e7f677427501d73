/*
 * Registers two callbacks and builds no skin itself; applyUiFont does nothing until the styles
 * exist, so it can be installed before them.
 */
#include "ui/UiToolkit.h"

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "ui/NineSliceDrawable.h"
#include "ui/UiStyles.h"

namespace velmar {

void UiToolkit::installAssetHooks() {
  Assets::setSliceFactory([](std::shared_ptr<fw::Texture> texture, int left, int right, int top, int bottom) {
    return std::make_shared<NineSliceDrawable>(std::move(texture), left, right, top, bottom);
  });
  Assets::fonts().setUiFontListener(&UiStyles::applyUiFont);
}

}  // namespace velmar
