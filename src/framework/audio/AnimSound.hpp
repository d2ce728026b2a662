#pragma once
// Treatment sounds asked for by the characters' treatment animations. Each kind
// rotates over its own five channels, shared by every AnimSound, so overlapping
// treatments do not cut each other off; every sound adds a medium vibration.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "src/framework/audio/AudioSoundList.hpp"

class AnimSound : public engine::Behaviour {
  ENGINE_OBJECT(AnimSound, engine::Behaviour)
 public:
  using RuziRazazoroSound = PLAudio::AudioSoundList::RuziRazazoroSound;

  AnimSound();
  void Reflect(engine::ReflectVisitor& v) override;

  void PlaySFX(RuziRazazoroSound ruziRazazoroSound);

  // The next position in each kind's channel set (DeflateHead and Needle share one).
  static int32_t DeflateChannelIndex() { return s_deflateChannelIndex; }
  static int32_t HulkChannelIndex() { return s_hulkChannelIndex; }
  static int32_t ZapChannelIndex() { return s_zapChannelIndex; }
  // Back to the first channel of each set, as at the start of a run.
  static void ResetChannelPositions();

 private:
  // Animation events name the sound by its number.
  void PlaySFXFromEvent(int32_t ruziRazazoroSound);
  // Plays on channels[position], then moves the position on, wrapping.
  static void PlayRotating(const PLAudio::AudioClipReference* clip, const std::vector<int32_t>& channels,
                           int32_t& position);

  std::vector<int32_t> m_deflateChannels;
  std::vector<int32_t> m_hulkChannels;
  std::vector<int32_t> m_zapChannels;

  static inline int32_t s_deflateChannelIndex = 0;
  static inline int32_t s_hulkChannelIndex = 0;
  static inline int32_t s_zapChannelIndex = 0;
};
