/*
 * Sets up what a pop-up needs to open, sound and close within one test, and takes it down again.
 * The constructor first resets the process-wide settings, content root and screen size, then
 * builds the scene objects, then initialises the services over them and hands their addresses to
 * the Umbrella locator, where the pop-up code finds them. The services are members of the scene
 * object, so it must stay at one address for as long as pop-ups are in use. Tests move time with
 * world, press through input and read results with CanvasChildren and SfxClip.
 */
#pragma once
// A world with a root canvas holding one screen, the core services as start-up
// leaves them (save store, core UI over the scene's CoreUIInterface) and, when
// asked, the audio manager over a three-group mixer and a sound list whose
// "ButtonNegative" entry has its own clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/popups/CoreUI.hpp"
#include "src/framework/core/popups/CoreUIInterface.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace popup_test {

inline std::string PopupPath(const char* name) { return std::string("Prefabs/Popups/") + name; }

// Switching a part off leaves it out of the locator, so tests can see how pop-ups behave when that
// service is absent.
struct SceneOptions {
  bool audio = true;
  bool coreUI = true;
};

class PopUpScene {
 public:
  explicit PopUpScene(SceneOptions options = {}) {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    engine::Screen::SetSize(1080, 1920);
    canvasObject = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*canvasObject);
    canvas = canvasObject->AddComponent<engine::Canvas>();
    // The reference resolution equals the screen size set above, so canvas units and pixels match
    // and a tap at 540, 960 hits the centre.
    canvasObject->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    // Gives the canvas a first child, which lets tests check that pop-ups are placed after an
    // existing screen.
    engine::RectTransform::Ensure(*engine::SceneObject::Create("Screen", canvasObject));
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    coreUIInterface = engine::SceneObject::Create("CoreUIInterface")->AddComponent<PLCore::Interface::CoreUIInterface>();
    // The interface must have its templates and canvas before CoreUI is initialised over it.
    coreUIInterface->Configure(engine::Resources::Load(PopupPath("InfoWithOutro")),
                               engine::Resources::Load(PopupPath("ForceConnection")), canvas);
    coreUI.Initialise(coreUIInterface);
    save.Initialise(nullptr);
    // Core UI is initialised either way; the option decides whether the locator learns of it.
    // Without it, pop-ups have no canvas to go to.
    PLCore::Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr,
                                                        options.coreUI ? &coreUI : nullptr, nullptr);
    if (options.audio) StartAudio();
  }
  // The body runs before any member is destroyed, so resources are cleared while the world is
  // still there.
  ~PopUpScene() { engine::Resources::Clear(); }
  // A copy would leave the locator pointing at the managers of the first object.
  PopUpScene(const PopUpScene&) = delete;
  PopUpScene& operator=(const PopUpScene&) = delete;

  // Names of the canvas's live children in draw order.
  std::vector<std::string> CanvasChildren() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < canvasObject->childCount(); ++i)
      if (canvasObject->child(i)->IsAlive()) names.push_back(canvasObject->child(i)->name());
    return names;
  }
  // The clip channel 2 (sound effects) is playing, or null.
  const engine::AudioClip* SfxClip() const {
    engine::AudioSource* source = audio.GetChannelAudioSource(PLAudio::AudioManager::CHANNEL_SFX);
    // A clip that has finished counts as not playing, so a test has to ask soon after the sound
    // started.
    return source && source->isPlaying() ? source->clip().get() : nullptr;
  }

 private:
  void StartAudio() {
    soundList = std::make_shared<PLAudio::AudioSoundList>();
    // 11025 mono samples at 44100 Hz last 0.25 s, long enough to be seen right after a close and
    // shorter than the 0.5 s "Outro" state.
    buttonNegative = engine::AudioClip::Create("ButtonNegative", std::vector<float>(11025, 0.5f), 1, 44100);
    soundList->ButtonNegative.audioClip = buttonNegative;
    audioInterface = engine::SceneObject::Create("AudioInterface")->AddComponent<PLAudio::Interface::AudioInterface>();
    audioInterface->Configure(engine::Resources::LoadAsset<engine::AudioMixer>("Audio/Mixer"), "All", "None",
                              "MusicOnly", "SFXOnly", soundList);
    audio.Initialise(audioInterface);
    // Published after Initialise, so nobody finds a manager in the locator that is not yet set up.
    PLCore::Umbrella::Instance().InitialiseAudioUmbrella(&audio);
  }

 public:
  // Must stay ahead of input, whose initialiser uses it, and of the objects built in the
  // constructor. Being first, it is also destroyed last.
  testing_support::TestWorld world;
  engine::ScriptedInput& input = engine::ScriptedInput::Install(world.world());
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  PLCore::Interface::CoreUIInterface* coreUIInterface = nullptr;
  PLCore::UI::CoreUI coreUI;
  PLCore::SaveData::SaveDataManager save;
  std::shared_ptr<PLAudio::AudioSoundList> soundList;
  std::shared_ptr<engine::AudioClip> buttonNegative;
  PLAudio::Interface::AudioInterface* audioInterface = nullptr;
  PLAudio::AudioManager audio;
};

}  // namespace popup_test
