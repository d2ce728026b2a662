/*
 * Appends each pulse, stamped with the current frame, to the caller's vector.
 */
#include "tests/content/stories/RecordingHaptics.hpp"

#include "engine/core/Time.hpp"

namespace stories {

void RecordingHaptics::Trigger(int32_t type) { pulses_->push_back({type, engine::Time::frameCount()}); }

}  // namespace stories
