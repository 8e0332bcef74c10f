// PNG bytes of a 32-bit image (straight RGBA, 8 bits a channel), the form
// in which EMF+ image objects reach readers that decode only compressed
// bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "gdiplus/metafile/emf_inputs.h"

namespace qv::emf {

// Appends the PNG file of `image` to *out; false (and *out as it was) when
// the image is unusable or the encoder fails.
bool encodePng(const ImageView& image, std::vector<uint8_t>* out);

}  // namespace qv::emf
