// Writes 32-bit 0xAARRGGBB pixels (top row first) as an RGBA PNG file.
// `dpi` > 0 records the resolution in the file. On failure `error`, when
// given, receives the reason (the system's for file errors).
#pragma once

#include <cstdint>
#include <string>

namespace qvpng {

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, int strideBytes, int dpi = 0,
              std::string* error = nullptr);

}  // namespace qvpng
