#pragma once

#include <memory>

#include "framework/graphics/BitmapFont.h"

namespace fw::test {

// The system's DejaVu Sans rendered through FreeType at the given pixel size,
// for tests that draw real text.
std::shared_ptr<BitmapFont> dejaVuSans(int size);

}  // namespace fw::test
