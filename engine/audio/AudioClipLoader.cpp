// Lets Resources::LoadAsset<AudioClip>("Sounds/Coin") find "Sounds/Coin.wav" or ".ogg".
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Resources.hpp"

namespace engine {

namespace {

// Initializing this constant runs the lambda, which registers the loader for both extensions
// without an explicit call. The returned true only gives the constant a value; nothing here reads
// it.
[[maybe_unused]] const bool registered = [] {
  Resources::RegisterLoader(AudioClip::StaticType(), {".wav", ".ogg"},
                            [](const std::string& file, std::string* error) -> std::shared_ptr<Asset> {
                              return AudioClip::LoadFromFile(file, error);
                            });
  return true;
}();

}  // namespace

}  // namespace engine
