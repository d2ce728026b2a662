/*
 * Moves pictures between disk and RgbaImage through the stb libraries, as four 8-bit channels per
 * pixel. Both functions return false on failure and fill error only when it is not null.
 */
#include "engine/draw/ImageFile.hpp"

#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (image.empty()) return fail("the image is empty");
  // In the target's own folder, so the rename need not cross file systems, where it would fail.
  const std::string partial = path + ".partial";
  if (!stbi_write_png(partial.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    // Saved first, because removing the partial file can change errno.
    const int saved = errno;
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return fail(fmt::format("cannot write {}: {}", path, saved ? std::strerror(saved) : "encoding failed"));
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return fail(fmt::format("cannot write {}: {}", path, ec.message()));
  }
  return true;
}

bool ReadImageFile(const std::string& path, RgbaImage& image, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the buffer matches the
  // image's layout.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = fmt::format("cannot read image {}: {}", path, stbi_failure_reason());
    return false;
  }
  image.Resize(w, h);
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  stbi_image_free(data);
  return true;
}

}  // namespace engine
