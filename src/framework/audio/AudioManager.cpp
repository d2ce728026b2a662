/*
 * Routes playback, pause and volume requests to numbered channels and keeps the music and effects
 * switches. Initialise comes first: it takes the delegate, builds the channels, reads the stored
 * switches and then applies the matching snapshot. Each later switch change applies a snapshot
 * again and saves. The delegate is held as a plain pointer and asked again on later calls, so it
 * must stay alive as long as the manager uses it.
 */
#include "src/framework/audio/AudioManager.hpp"

#include <fmt/format.h>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioMixerSnapshot.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "src/framework/audio/AudioChannel.hpp"
#include "src/framework/audio/AudioClipReference.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/locator/FrameworkServices.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/save/BucketAudio.hpp"

namespace PLAudio {

namespace {

// The load and the save share these two keys, so both reach the same stored entries.
const std::string kMusicKey(PLCore::SaveData::BucketAudio::KEY_MUSIC_ENABLED);
const std::string kSfxKey(PLCore::SaveData::BucketAudio::KEY_SFX_ENABLED);

}  // namespace

// The header only forward declares AudioChannel; here its type is complete for the channel list.
AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

void AudioManager::Initialise(IDelegate* del) {
  // A null delegate is stored too: UpdateChannels then does nothing and GetAudioSoundList gives
  // null, while channels from an earlier call remain.
  m_delegate = del;
  if (!m_delegate) return;
  PopulateChannels();
  if (PLCore::CoreAccess* core = PLCore::Umbrella::Instance().Core()) {
    // A switch with no stored value counts as on. Without core access both keep their current
    // values.
    m_musicEnabled = core->GetBool(kMusicKey, true);
    m_sfxEnabled = core->GetBool(kSfxKey, true);
  }
  UpdateChannels();
}

void AudioManager::PopulateChannels() {
  // Emptied before the checks below, so with no mixer or no world every channel number is invalid.
  m_channels.clear();
  engine::AudioMixer* mixer = m_delegate->GetAudioMixer();
  if (!mixer) {
    engine::Log::Error("AudioManager", "the audio interface has no mixer: there are no channels");
    return;
  }
  engine::World* world = engine::World::Current();
  if (!world) return;
  // A group's position in this result becomes its channel number, so CHANNEL_MASTER, CHANNEL_MUSIC
  // and CHANNEL_SFX rely on the mixer's group order.
  const std::vector<engine::AudioMixerGroup> groups = mixer->FindMatchingGroups("");
  m_channels.reserve(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // A group named Music at index 1 gets an object called "Music Channel (1)".
    engine::SceneObject* holder = world->CreateObject(fmt::format("{} Channel ({})", groups[i].name(), i));
    auto* channel = holder->AddComponent<AudioChannel>();
    // The manager keeps its channels across scene changes, so their objects must not be unloaded
    // with a scene.
    world->DontDestroyOnLoad(holder);
    channel->Init(groups[i]);
    m_channels.emplace_back(channel);
  }
}

void AudioManager::UpdateChannels() {
  if (!m_delegate) return;
  const engine::AudioMixerSnapshot* snapshot = nullptr;
  // The two switches give four cases: music on with effects off picks the music snapshot, for
  // example, and both off picks the none snapshot.
  if (m_musicEnabled)
    snapshot = m_sfxEnabled ? m_delegate->GetAllSnapshot() : m_delegate->GetMusicSnapshot();
  else
    snapshot = m_sfxEnabled ? m_delegate->GetSFXSnapshot() : m_delegate->GetNoneSnapshot();
  if (snapshot && *snapshot) snapshot->TransitionTo(0.0f);
}

void AudioManager::SaveAudioSettings() {
  PLCore::CoreAccess* core = PLCore::Umbrella::Instance().Core();
  if (!core) return;
  // Both switches are written whichever one changed.
  core->SetBool(kMusicKey, m_musicEnabled);
  core->SetBool(kSfxKey, m_sfxEnabled);
}

void AudioManager::SetMusicEnabled(bool enabled) {
  // Changed first, because UpdateChannels and SaveAudioSettings both read the member.
  m_musicEnabled = enabled;
  UpdateChannels();
  SaveAudioSettings();
}

void AudioManager::SetSFXEnabled(bool enabled) {
  m_sfxEnabled = enabled;
  UpdateChannels();
  SaveAudioSettings();
}

AudioSoundList* AudioManager::GetAudioSoundList() const {
  return m_delegate ? m_delegate->GetAudioSoundList() : nullptr;
}

bool AudioManager::IsValidChannel(int32_t channel) const {
  // With three channels, 0 to 2 pass, while 3 and CHANNEL_ONESHOT (-1) fail. The sign is tested
  // before the cast to an unsigned type, and the last test rejects a slot whose reference is
  // empty.
  return channel >= 0 && static_cast<std::size_t>(channel) < m_channels.size() && m_channels[channel];
}

AudioChannel* AudioManager::RequireChannel(int32_t channel, const char* operation) const {
  if (IsValidChannel(channel)) return m_channels[channel].get();
  engine::Log::Error("AudioManager", "{}: there is no channel {} ({} channels)", operation, channel,
                     m_channels.size());
  return nullptr;
}

void AudioManager::Play(const AudioClipReference* clipRef, int32_t channel, uint64_t delay, bool force, bool looping,
                        std::function<void()> callback, float pitch) {
  // On this path delay, force, looping, callback and pitch have no effect.
  if (!IsValidChannel(channel)) {
    PlayClipAtPoint(clipRef, engine::Vec3{});
    return;
  }
  m_channels[channel]->Play(clipRef, delay, force, looping, std::move(callback), pitch);
}

void AudioManager::PlayOneShot(const AudioClipReference* clip, int32_t channel, float volume, float pitch) {
  // The default channel, CHANNEL_ONESHOT, always ends up here, where volume and pitch are not
  // used.
  if (!IsValidChannel(channel)) {
    PlayClipAtPoint(clip, engine::Vec3{});
    return;
  }
  m_channels[channel]->PlayOneShot(clip, volume, pitch);
}

void AudioManager::PlayClipAtPoint(const AudioClipReference* clip, engine::Vec3 /*position*/) {
  if (!clip || !clip->HasClip()) return;
  // Always at the origin and at full volume: neither the position nor the entry's volume applies.
  engine::AudioSource::PlayClipAtPoint(clip->audioClip, engine::Vec3{}, 1.0f);
}

void AudioManager::Stop(int32_t channel) {
  // Unlike the operations below, a bad number is not logged.
  if (IsValidChannel(channel)) m_channels[channel]->Stop();
}

void AudioManager::SetLooping(int32_t channel, bool looping) {
  if (AudioChannel* c = RequireChannel(channel, "SetLooping")) c->SetLooping(looping);
}

AudioChannel* AudioManager::GetChannel(int32_t channel) const { return RequireChannel(channel, "GetChannel"); }

engine::AudioSource* AudioManager::GetChannelAudioSource(int32_t channel) const {
  AudioChannel* c = RequireChannel(channel, "GetChannelAudioSource");
  return c ? c->GetAudioSource() : nullptr;
}

void AudioManager::PauseChannel(int32_t channel, float time) {
  if (AudioChannel* c = RequireChannel(channel, "PauseChannel")) c->Pause(time);
}

void AudioManager::UnpauseChannel(int32_t channel, float time) {
  if (AudioChannel* c = RequireChannel(channel, "UnpauseChannel")) c->Unpause(time);
}

void AudioManager::SetChannelVolumeInTime(int32_t channel, float volume, float time) {
  AudioChannel* c = RequireChannel(channel, "SetChannelVolumeInTime");
  engine::AudioSource* source = c ? c->GetAudioSource() : nullptr;
  if (!source) return;
  // A host is fetched only for a timed change. With a time of zero or less, or with no host, the
  // volume is set at once.
  PLCore::SharedRoutineHost* host = time > 0.0f ? PLCore::SharedRoutineHost::Get() : nullptr;
  if (!host) {
    source->SetVolume(volume);
    return;
  }
  // The manager is not a behaviour and cannot start routines itself.
  host->StartRoutine(SetVolumeInTime(source, volume, time));
}

engine::Routine AudioManager::SetVolumeInTime(engine::Ref<engine::AudioSource> source, float volume, float time) {
  if (!source) co_return;
  const float initial = source->volume();
  float timer = 0.0f;
  while (timer < time) {
    timer += engine::Time::deltaTime();
    // Tested on every pass, since the source can disappear while the routine waits for the next
    // frame.
    if (!source) co_return;
    // From 0.2 to 1 over 2 seconds, a timer of 0.5 gives 0.4.
    source->SetVolume(engine::Lerp(initial, volume, timer / time));
    co_await engine::NextFrame{};
  }
  // The last step can carry the timer past the end, so the exact volume is set here.
  if (source) source->SetVolume(volume);
}

}  // namespace PLAudio
