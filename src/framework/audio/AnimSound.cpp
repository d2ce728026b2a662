/*
 * Plays a sound with a medium haptic pulse when an animation event asks for it. The event reaches
 * PlaySFXFromEvent as a number, PlaySFX picks the clip and channel set for it, and PlayRotating
 * starts the clip on the set's next channel. The positions within the sets are static, so
 * AnimSound objects share them, and a reset callback puts them back to zero.
 */
#include "src/framework/audio/AnimSound.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/StaticState.hpp"
#include "src/framework/audio/ProjectAudioChannels.hpp"
#include "src/framework/core/locator/Plimso.hpp"

ENGINE_REGISTER(AnimSound, "AnimSound")

namespace {
// The comma expression registers the callback during static initialisation and then yields true;
// the constant exists only for that effect.
const bool kResetRegistered = (engine::StaticState::OnReset([] { AnimSound::ResetChannelPositions(); }), true);
}  // namespace

AnimSound::AnimSound()
    : m_deflateChannels{ProjectAudioChannels::CHANNEL_DEF_1, ProjectAudioChannels::CHANNEL_DEF_2,
                        ProjectAudioChannels::CHANNEL_DEF_3, ProjectAudioChannels::CHANNEL_DEF_4,
                        ProjectAudioChannels::CHANNEL_DEF_5},
      m_hulkChannels{ProjectAudioChannels::CHANNEL_HULK_1, ProjectAudioChannels::CHANNEL_HULK_2,
                     ProjectAudioChannels::CHANNEL_HULK_3, ProjectAudioChannels::CHANNEL_HULK_4,
                     ProjectAudioChannels::CHANNEL_HULK_5},
      m_zapChannels{ProjectAudioChannels::CHANNEL_ZAP_1, ProjectAudioChannels::CHANNEL_ZAP_2,
                    ProjectAudioChannels::CHANNEL_ZAP_3, ProjectAudioChannels::CHANNEL_ZAP_4,
                    ProjectAudioChannels::CHANNEL_ZAP_5} {}

void AnimSound::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  // The channel sets are fixed, not authored; only the animation event is listed.
  v.Method("PlaySFX", &AnimSound::PlaySFXFromEvent);
}

void AnimSound::ResetChannelPositions() {
  s_deflateChannelIndex = 0;
  s_hulkChannelIndex = 0;
  s_zapChannelIndex = 0;
}

// A number that matches no case in PlaySFX plays no sound but still triggers the haptics.
void AnimSound::PlaySFXFromEvent(int32_t ruziRazazoroSound) { PlaySFX(static_cast<RuziRazazoroSound>(ruziRazazoroSound)); }

void AnimSound::PlaySFX(RuziRazazoroSound ruziRazazoroSound) {
  const PLAudio::AudioSoundList* list = PLCore::Umbrella::Instance().Audio()->AudioSoundList();
  if (list) {
    switch (ruziRazazoroSound) {
      case RuziRazazoroSound::DeflateHead:
        PlayRotating(&list->DeflateHead, m_deflateChannels, s_deflateChannelIndex);
        break;
      case RuziRazazoroSound::Needle:
        // Needle shares both channels and position with DeflateHead: if DeflateHead took the first
        // channel, a Needle right after it takes the second.
        PlayRotating(&list->Needle, m_deflateChannels, s_deflateChannelIndex);
        break;
      case RuziRazazoroSound::Hulk: {
        // An empty set has no clip to play; the channel still moves on like for any missing clip.
        const auto& hulk = list->Hulk;
        const PLAudio::AudioClipReference* clip =
            hulk.empty() ? nullptr : &hulk[engine::Random::Range(0, static_cast<int32_t>(hulk.size()))];
        PlayRotating(clip, m_hulkChannels, s_hulkChannelIndex);
        break;
      }
      case RuziRazazoroSound::Zap:
        PlayRotating(&list->ZapMachine, m_zapChannels, s_zapChannelIndex);
        break;
    }
  }
  // Stands outside the null check, so haptics are triggered even without a sound list.
  PLCore::Plimso::TriggerHaptics(PLCore::Plimso::HapticType::MEDIUM);
}

void AnimSound::PlayRotating(const PLAudio::AudioClipReference* clip, const std::vector<int32_t>& channels,
                             int32_t& position) {
  PLCore::Plimso::PlaySFX(clip, 0, true, false, {}, channels[position], 1.0f);
  // With five channels position 3 moves to 4 and 4 wraps to 0, so a sound comes back to the same
  // channel on the sixth play. The set must not be empty, as its size is the divisor.
  position = (position + 1) % static_cast<int32_t>(channels.size());
}
