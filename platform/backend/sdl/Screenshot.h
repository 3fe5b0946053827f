#pragma once
// PNG screenshots of the window's framebuffer.
#include <cstdint>
#include <string>
#include <vector>

namespace sniper {

// The current read framebuffer (before the swap), RGBA, bottom row first.
void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba);

// Writes RGB PNG, top row first as image viewers expect. False with a reason
// naming the file.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgbaBottomFirst,
              std::string& error);

}  // namespace sniper
