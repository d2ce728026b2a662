#pragma once
// Reading and writing picture files. PNG is written (screenshots); PNG, JPEG, BMP
// and TGA are read (sprite textures, tests).
#include <string>

#include "engine/draw/RgbaImage.hpp"

namespace engine {

// Writes `image` as a PNG file. The file appears complete or not at all (it is
// written beside the target and renamed). False with `error` set on failure.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error);
// Reads a picture file into 8-bit RGBA. False with `error` set on failure.
bool ReadImageFile(const std::string& path, RgbaImage& image, std::string* error);

}  // namespace engine
