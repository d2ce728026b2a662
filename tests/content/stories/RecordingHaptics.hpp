#pragma once
// A haptics back end that keeps every pulse with the frame it came in, so a story
// can tell a heavy vibration from the light ones the animations fire.
#include <cstdint>
#include <vector>

#include "src/framework/audio/HapticsBase.hpp"

namespace stories {

struct Pulse {
  int32_t type = 0;
  uint64_t frame = 0;
};

class RecordingHaptics : public PLHaptics::Haptics::HapticsBase {
 public:
  explicit RecordingHaptics(std::vector<Pulse>* pulses) : pulses_(pulses) {}
  bool IsSupported() override { return true; }
  void Trigger(int32_t type) override;

 private:
  std::vector<Pulse>* pulses_;
};

}  // namespace stories
