/*
 * Hands the listener, type and folder roots to the base application, then sets the size.
 */
#include "framework/core/HeadlessApplication.h"

namespace fw {

HeadlessApplication::HeadlessApplication(ApplicationListener& listener, HeadlessConfig config)
    : Application(listener, config.type, Files(config.internalRoot, config.localRoot)) {
  setSize(config.width, config.height);
}

}  // namespace fw
