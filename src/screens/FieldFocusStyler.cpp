/*
 * Restyles the actor whose focus changed and the row around it.
 */
#include "screens/FieldFocusStyler.h"

#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "ui/UiStyles.h"

namespace velmar {

void FieldFocusStyler::keyboardFocusChanged(fw::FocusEvent&, fw::Actor* actor, bool focused) {
  if (auto* field = dynamic_cast<fw::TextField*>(actor)) field->setStyle(focused ? focused_ : unfocused_);
  // The row is held weakly, so this listener does not keep it alive; a row already gone is
  // skipped.
  if (auto row = row_.lock()) {
    row->setBackground(focused ? UiStyles::inputRowFocusedBackground : UiStyles::inputRowBackground);
  }
}

}  // namespace velmar
