// Device-independent bitmaps for GDI image records: a 40-byte
// BITMAPINFOHEADER and 32-bit B G R A rows, bottom-up as GDI readers expect.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdiplus/metafile/byte_writer.h"
#include "gdiplus/metafile/emf_inputs.h"

namespace qv::emf {

enum class DibAlpha { Straight, Premultiplied };

// True when the view is usable: positive sizes, a stride that holds a row,
// pixels present, and a total size a record can carry.
bool validImage(const ImageView& image);

constexpr size_t kBitmapInfoSize = 40;
inline size_t dibBitsSize(const ImageView& image) { return size_t(image.width) * size_t(image.height) * 4; }

void writeBitmapInfo(ByteWriter& w, const ImageView& image);
// Rows bottom-up, the pixels converted to the alpha form asked for.
void writeDibBits(ByteWriter& w, const ImageView& image, DibAlpha alpha);

}  // namespace qv::emf
