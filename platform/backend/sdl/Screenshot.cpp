/*
 * Reads the framebuffer back as RGBA and writes such an image as an RGB PNG, turning it upside
 * down on the way because GL starts at the bottom row.
 */
#include "platform/backend/sdl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace sniper {

// Needs the GL context current; the vector is resized to fit, so one buffer can serve many frames.
void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba) {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = file + ": no image to write";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    // For a height of 3, output row 0 comes from source row 2. Alpha is dropped.
    const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
    uint8_t* dst = &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  // Cleared first so that a failure that sets no errno is not reported with an older call's
  // reason.
  errno = 0;
  if (!stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = file + ": cannot write the PNG" + (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    return false;
  }
  return true;
}

}  // namespace sniper
