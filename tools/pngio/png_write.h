// Writes 32-bit 0xAARRGGBB pixels (top row first) as an RGBA PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace qvpng {

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, int strideBytes);

}  // namespace qvpng
