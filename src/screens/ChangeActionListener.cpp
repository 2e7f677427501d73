#include "screens/ChangeActionListener.h"

namespace velmar {

void ChangeActionListener::changed(fw::ChangeEvent&, fw::Actor*) {
  if (action_) action_();
}

}  // namespace velmar
