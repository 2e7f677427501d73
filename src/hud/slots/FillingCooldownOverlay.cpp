/*
 * Gives the share of the duration already elapsed; a zero duration reads full.
 */
#include "hud/slots/FillingCooldownOverlay.h"

namespace velmar {

float FillingCooldownOverlay::fraction() const { return duration() > 0 ? elapsed() / duration() : 1.0f; }

}  // namespace velmar
