/*
 * Reaches the launcher through the hook when run, so both must still exist.
 */
#include "ios/IOSGuideLinkOpener.h"

#include "ios/IOSGuideLinkHook.h"
#include "ios/IOSLauncher.h"

namespace velmar::ios {

void IOSGuideLinkOpener::operator()() const { hook_->launcher().openGuidePage(); }

}  // namespace velmar::ios
