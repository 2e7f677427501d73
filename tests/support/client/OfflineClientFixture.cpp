/*
 * Hands the type and size to app; the other members are set up as the header declares them.
 */
#include "OfflineClientFixture.h"

namespace velmar::test {

OfflineClientFixture::OfflineClientFixture(fw::ApplicationType type, int width, int height) : app(type, width, height) {}

}  // namespace velmar::test
