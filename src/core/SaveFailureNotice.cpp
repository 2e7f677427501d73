/*
 * Turns the first reported save failure into one call of the show callback, however many stores
 * are watched.
 */
#include "core/SaveFailureNotice.h"

#include "core/StorageFailureText.h"
#include "framework/core/FileWriteError.h"
#include "framework/core/Preferences.h"

namespace velmar {

SaveFailureNotice::SaveFailureNotice(Show show) : show_(std::move(show)) {}

void SaveFailureNotice::watch(fw::Preferences& store) {
  // The notice must already be owned by a shared_ptr here; otherwise this pointer is empty and
  // failures go unreported.
  std::weak_ptr<SaveFailureNotice> weak = weak_from_this();
  store.setFailureListener([weak](const fw::FileWriteError& failure) {
    if (auto notice = weak.lock()) notice->report(failure);
  });
}

void SaveFailureNotice::report(const fw::FileWriteError& failure) {
  // Saves repeat with every changed setting; the player hears it once.
  if (shown_.exchange(true)) return;
  if (show_) show_(StorageFailureText::keyFor(failure.reason()), failure.file().parent_path());
}

}  // namespace velmar
