/*
 * The phases of music playback, from silence through fades to steady play.
 */
#pragma once

namespace velmar {

enum class MusicState { IDLE, FADING_IN, PLAYING, CROSSFADE, FADING_OUT };

}  // namespace velmar
