// Reading uncompressed 24- and 32-bit BI_RGB .bmp files. Private to win32/.
#pragma once

#include <memory>

#include "win32/bitmap_object.h"

namespace qv::win32 {

// The picture of the file as a 32-bit top-down bitmap (not registered), or
// null for anything but a well-formed uncompressed 24- or 32-bit BI_RGB
// file, top-down or bottom-up. 24-bit pixels get alpha 255; the fourth byte
// of 32-bit pixels is kept. Every header field is checked against the file's
// real size before any pixel memory is allocated.
std::unique_ptr<Bitmap> readBmpFile(const char* path);

}  // namespace qv::win32
