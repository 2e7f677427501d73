/*
 * Gives the share of the duration still left; a zero duration reads empty.
 */
#include "hud/slots/DrainingCooldownOverlay.h"

namespace velmar {

float DrainingCooldownOverlay::fraction() const { return duration() > 0 ? 1.0f - elapsed() / duration() : 0.0f; }

}  // namespace velmar
