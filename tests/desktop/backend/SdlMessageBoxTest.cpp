/*
 * Passes showError a function to call in place of SDL's own, so no dialog opens. It follows SDL's
 * convention: zero for shown, negative for failure with the reason in SDL's error text.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_error.h>

#include <stdexcept>
#include <string>

#include "framework/desktop/SdlMessageBox.h"

namespace {

using fw::SdlMessageBox;

TEST(SdlMessageBox, AnErrorDialogOwnedByNoWindow) {
  int calls = 0;
  SdlMessageBox::showError("VELMAR - Erro", "line one\nline two", [&](const SDL_MessageBoxData& data, int* pressed) {
    ++calls;
    EXPECT_EQ(data.window, nullptr) << "a dialog with a parent can only be shown from the window's thread";
    EXPECT_TRUE(data.flags & SDL_MESSAGEBOX_ERROR);
    EXPECT_STREQ(data.title, "VELMAR - Erro");
    EXPECT_STREQ(data.message, "line one\nline two");
    EXPECT_GE(data.numbuttons, 1);
    *pressed = 0;
    return 0;
  });
  // The checks above run inside the callback, so they would prove nothing if it were never called.
  EXPECT_EQ(calls, 1);
}

TEST(SdlMessageBox, ADialogThatCannotBeShownIsAFailure) {
  try {
    SdlMessageBox::showError("VELMAR - Erro", "report", [](const SDL_MessageBoxData&, int*) {
      SDL_SetError("no display");
      return -1;
    });
    // FAIL returns from the test and throws nothing, so the handler below does not catch it.
    FAIL() << "a dialog that was not shown passed as shown";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
  }
}

}  // namespace
