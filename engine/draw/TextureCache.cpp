/*
 * Turns a picture path into a device texture by looking it up in a map and loading the file only
 * on a miss; entries don't record their device, so one cache serves one device between releases.
 */
#include "engine/draw/TextureCache.hpp"

#include <filesystem>

#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/draw/ImageFile.hpp"
#include "engine/draw/RenderDevice.hpp"

namespace engine {

const TextureCache::Entry& TextureCache::Get(RenderDevice& device, const std::string& path) {
  if (auto it = entries_.find(path); it != entries_.end()) return it->second;
  Entry entry;
  RgbaImage image;
  std::string error;
  const std::string file = (std::filesystem::path(Resources::ContentRoot()) / path).string();
  if (ReadImageFile(file, image, &error)) {
    entry.id = device.CreateTexture(TextureFormat::Rgba8, image.width, image.height);
    device.UpdateTexture(entry.id, image.pixels.data());
    entry.width = image.width;
    entry.height = image.height;
  } else {
    Log::Error("Renderer", "texture {} is drawn as a plain colour: {}", path, error);
  }
  // Map nodes stay put on rehash, so the returned reference holds until Release clears the map.
  return entries_.emplace(path, entry).first->second;
}

void TextureCache::Release(RenderDevice& device) {
  for (auto& [path, entry] : entries_)
    if (entry.id != kNoTexture) device.DestroyTexture(entry.id);
  // Without this, Get would keep returning ids of destroyed textures; now it loads again.
  entries_.clear();
}

}  // namespace engine
