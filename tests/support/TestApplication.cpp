/*
 * Both constructors end in the second, which builds the application from the two temporary roots.
 * nullListener_ is passed on by reference before it is constructed, so nothing may use it until
 * the body runs.
 */
#include "TestApplication.h"

namespace velmar::test {

TestApplication::TestApplication(fw::ApplicationType type, int width, int height)
    : TestApplication(nullListener_, type, width, height) {}

TestApplication::TestApplication(fw::ApplicationListener& listener, fw::ApplicationType type, int width, int height) {
  fw::HeadlessConfig config;
  config.type = type;
  config.internalRoot = internal_.path();
  config.localRoot = local_.path();
  config.width = width;
  config.height = height;
  app_ = std::make_unique<fw::HeadlessApplication>(listener, config);
}

}  // namespace velmar::test
