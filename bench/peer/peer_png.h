// Writes a premultiplied ARGB picture as an RGB PNG laid over white, so that
// a run's drawing can be looked at.
#pragma once

#include <cstdint>
#include <string>

namespace peerbench {

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace peerbench
