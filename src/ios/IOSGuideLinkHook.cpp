/*
 * The posted task keeps this hook's address, so the hook must outlive it.
 */
#include "ios/IOSGuideLinkHook.h"

#include "framework/core/Application.h"
#include "ios/IOSGuideLinkOpener.h"

namespace velmar::ios {

void IOSGuideLinkHook::openGuideLink(const std::string&, const std::string&) {
  fw::Application::current().postRunnable(IOSGuideLinkOpener(*this));
}

}  // namespace velmar::ios
