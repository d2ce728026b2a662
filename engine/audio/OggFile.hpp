#pragma once
// Ogg Vorbis decoding (stb_vorbis), mono or stereo, into float PCM.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/PcmData.hpp"

namespace engine {

bool DecodeOgg(std::span<const uint8_t> bytes, PcmData& out, std::string* error);

}  // namespace engine
