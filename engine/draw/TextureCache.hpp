#pragma once
// Picture files under the content root, uploaded to a render device once and kept
// by path. A file that cannot be read is logged once and remembered as missing.
#include <string>
#include <unordered_map>

#include "engine/draw/DrawData.hpp"

namespace engine {

class RenderDevice;

class TextureCache {
 public:
  struct Entry {
    TextureId id = kNoTexture;  // kNoTexture: the file could not be used
    int32_t width = 0, height = 0;
  };

  // The texture for `path` (relative to the content root) on `device`.
  const Entry& Get(RenderDevice& device, const std::string& path);
  // Releases every texture on `device` (before the device goes or changes).
  void Release(RenderDevice& device);

 private:
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
