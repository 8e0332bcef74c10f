/*
 * Turns the picture formats found in metafile records into one form: rows from top to bottom, one
 * 0xAARRGGBB word per pixel. An EMF+ bitmap either wraps an encoded file, which goes to the PNG
 * path, or holds raw rows that are converted directly; a DIB does the same after its header, masks
 * and colour table are read. All paths share one pixel limit, tested before the pixel buffer is
 * allocated. The PNG path runs libpng in two stages, header then pixels, because libpng reports
 * errors by jumping and the C++ allocation has to sit between them.
 */
#include "gdiplus/metafile/image_decode.h"

#include <png.h>

#include <cstring>
#include <new>

#include "gdiplus/core/failure.h"

namespace qv::emf {

namespace {

// The unread part of the PNG in memory. at never exceeds n, so n - at cannot wrap.
struct PngInput {
  const uint8_t* p;
  size_t n, at;
};

void readBytes(png_structp png, png_bytep out, png_size_t k) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding k to at, which could overflow. png_error does not
  // return, so the copy below runs only when enough bytes remain.
  if (k > in->n - in->at) png_error(png, "truncated");
  std::memcpy(out, in->p + in->at, k);
  in->at += k;
}

// Replaces libpng's default handler, which prints warnings to stderr.
void quietWarning(png_structp, png_const_charp) {}
// Must not return to libpng; it jumps to whichever setjmp was armed last.
void errorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Multiplies in 64 bits so large sides cannot overflow. 4096 by 4096 is exactly the limit of 1 <<
// 24 and passes; 4097 by 4096 does not.
bool sizeOk(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= kMaxDecodedPixels; }

// Runs the libpng part; the vector is sized by the caller outside the
// setjmp frame so no C++ exception crosses libpng.
bool pngPixels(PngInput& in, DecodedImage* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorExit, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Declared before setjmp so that a jump does not skip its destructor.
  std::vector<png_bytep> rows;
  // Volatile because a local changed after setjmp has no defined value after the jump otherwise.
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &in, readBytes);
    png_set_user_limits(png, 1 << 16, 1 << 16);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Ties the claimed size to the file's length before memory is taken: a 100-byte file may claim
    // at most 110000 pixels.
    if (sizeOk(w, h) && int64_t(w) * h <= int64_t(in.n) * kMaxPngPixelsPerByte) {
      // Together these bring every PNG colour type and depth to four 8-bit channels, with 0xFF as
      // alpha where the file has none. They must be set before png_read_update_info, which works
      // out the new row size from them.
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
      png_set_bgr(png);  // B G R A in memory: 0xAARRGGBB words
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      // The rows below are w words apart, so any other row size would make libpng write past them.
      if (png_get_rowbytes(png, info) == size_t(w) * 4) {
        out->width = int32_t(w);
        out->height = int32_t(h);
        ok = true;
      }
    }
  }
  if (ok) {
    bool sized = true;
    // Caught here so that png_destroy_read_struct still runs when memory is short.
    try {
      out->pixels.assign(size_t(out->width) * size_t(out->height), 0);
      rows.resize(size_t(out->height));
    } catch (const std::bad_alloc&) {
      sized = false;
    }
    ok = sized;
    if (ok) {
      for (int32_t y = 0; y < out->height; ++y)
        rows[size_t(y)] = reinterpret_cast<png_bytep>(out->pixels.data() + size_t(y) * size_t(out->width));
      // Armed again so that an error in the pixel data lands here and not back in the header
      // stage.
      if (setjmp(png_jmpbuf(png)) == 0) {
        png_read_image(png, rows.data());
      } else {
        ok = false;
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

// Moves a masked channel down to bit 0 and scales it to 0..255. With mask 0x7C00 and v 0x4000 the
// shift is 10, the field is 16 of 31, and the result is 16 * 255 / 31 = 131. A zero mask returns
// early, as the loop would never end on it.
uint32_t expand(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  v = (v >> shift) & mask;
  return mask ? uint32_t(v * 255u / mask) : 0;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t n, DecodedImage* out) {
  *out = DecodedImage();
  if (!data || n < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  PngInput in{data, n, 0};
  // The size and some rows may be set before libpng fails, so a failure clears the image again.
  if (pngPixels(in, out)) return true;
  *out = DecodedImage();
  return false;
}

Status decodePlusBitmap(Cursor c, DecodedImage* out) {
  int32_t w = c.i32(), h = c.i32(), stride = c.i32();
  uint32_t format = c.u32(), type = c.u32();
  if (!c.ok()) return qv::fail(Gdiplus::InvalidParameter);
  if (type == 1) {
    // The rest of the body is the encoded file, and its own header gives the size; w, h and stride
    // are not used.
    size_t n = c.left();
    const uint8_t* p = c.take(n);
    if (decodePng(p, n, out)) return Gdiplus::Ok;
    // JPEG, GIF and TIFF payloads are not decoded here.
    return qv::fail(Gdiplus::NotImplemented);
  }
  if (type != 0 || !sizeOk(w, h)) return qv::fail(Gdiplus::InvalidParameter);
  // The second byte of the format is its bit depth: 0x20 in 0x0026200A is 32, and 0x18 in
  // 0x00021808 is 24.
  int bpp = int((format >> 8) & 0xFF);
  bool argb32 = format == 0x0026200A || format == 0x000E200B || format == 0x00022009;
  bool rgb24 = format == 0x00021808;
  if (!argb32 && !rgb24) return qv::fail(Gdiplus::NotImplemented);
  // Three 24-bit pixels need 9 bytes, so the smallest stride that is also a multiple of 4 is 12.
  // Negative strides fail the same test.
  int64_t minStride = int64_t(w) * (bpp / 8);
  if (stride < minStride || stride % 4 != 0 || int64_t(stride) * h > int64_t(c.left()))
    return qv::fail(Gdiplus::InvalidParameter);
  out->width = w;
  out->height = h;
  out->premultiplied = format == 0x000E200B;
  out->pixels.resize(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = c.take(size_t(stride));
    uint32_t* dst = out->pixels.data() + size_t(y) * size_t(w);
    for (int32_t x = 0; x < w; ++x) {
      if (argb32) {
        uint32_t px;
        std::memcpy(&px, row + size_t(x) * 4, 4);
        // 0x00022009 has no alpha, so its fourth byte is overwritten with 0xFF.
        dst[x] = format == 0x00022009 ? (px | 0xFF000000u) : px;
      } else {
        const uint8_t* q = row + size_t(x) * 3;
        // Bytes are stored blue first: 10 20 30 in hex becomes 0xFF302010.
        dst[x] = 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
      }
    }
  }
  return Gdiplus::Ok;
}

Status decodeDib(Cursor info, Cursor bits, bool alphaFromBits, DecodedImage* out) {
  *out = DecodedImage();
  uint32_t headerSize = info.u32();
  int64_t w, h;
  uint32_t bpp, compression = 0, colorsUsed = 0;
  if (headerSize == 12) {  // BITMAPCOREHEADER
    w = info.u16();
    h = info.i16();
    info.u16();
    bpp = info.u16();
  } else {
    if (headerSize < 40) return qv::fail(Gdiplus::InvalidParameter);
    w = info.i32();
    h = info.i32();
    info.u16();
    bpp = info.u16();
    compression = info.u32();
    // Skips the image size and the two resolution fields, which are not needed.
    info.skip(12);
    colorsUsed = info.u32();
    info.u32();
  }
  if (!info.ok()) return qv::fail(Gdiplus::InvalidParameter);
  if (compression == 5) {  // BI_PNG: the bits are a PNG file
    size_t n = bits.left();
    return decodePng(bits.take(n), n, out) ? Gdiplus::Ok : qv::fail(Gdiplus::InvalidParameter);
  }
  // A negative height marks rows stored from the top. h is 64-bit, so negating even the lowest
  // 32-bit value is fine.
  bool topDown = h < 0;
  if (topDown) h = -h;
  if (!sizeOk(w, h)) return qv::fail(Gdiplus::InvalidParameter);
  if (compression != 0 && compression != 3) return qv::fail(Gdiplus::NotImplemented);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return qv::fail(Gdiplus::InvalidParameter);
  // Channel masks: after the 40-byte header for BI_BITFIELDS, else defaults.
  uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  if (compression == 3) {
    if (bpp != 16 && bpp != 32) return qv::fail(Gdiplus::InvalidParameter);
    // Longer headers keep their masks as fields at this same offset, so 40 serves for all of them.
    Cursor m = info.at(headerSize == 40 ? 40 : 40, 12);
    masks[0] = m.u32();
    masks[1] = m.u32();
    masks[2] = m.u32();
    if (!m.ok()) return qv::fail(Gdiplus::InvalidParameter);
  }
  // The colour table after the header (and masks).
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    // Zero colours used means a full table, 16 entries at 4 bits.
    uint32_t entries = colorsUsed ? colorsUsed : (1u << bpp);
    if (entries > 256) return qv::fail(Gdiplus::InvalidParameter);
    size_t entrySize = headerSize == 12 ? 3 : 4;
    Cursor t = info.at(headerSize, size_t(entries) * entrySize);
    // Filled to 256 with opaque black so that any pixel index is in range, even beyond the entries
    // the file gives.
    palette.assign(256, 0xFF000000u);
    for (uint32_t i = 0; i < entries; ++i) {
      uint8_t b = t.u8(), g = t.u8(), r = t.u8();
      if (entrySize == 4) t.u8();
      palette[i] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    if (!t.ok()) return qv::fail(Gdiplus::InvalidParameter);
  }
  // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
  // bytes.
  size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
  if (stride * size_t(h) > bits.left()) return qv::fail(Gdiplus::InvalidParameter);
  out->width = int32_t(w);
  out->height = int32_t(h);
  out->pixels.resize(size_t(w) * size_t(h));
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = bits.take(stride);
    // Bottom-up rows are flipped here: with h 3, the first stored row goes to row 2.
    int64_t dy = topDown ? y : h - 1 - y;
    uint32_t* dst = out->pixels.data() + size_t(dy) * size_t(w);
    for (int64_t x = 0; x < w; ++x) {
      uint32_t px = 0;
      switch (bpp) {
        case 1:
          // The leftmost pixel is the high bit, so x 9 reads bit 6 of byte 1.
          px = palette[(row[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          px = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
          break;
        case 8:
          px = palette[row[x]];
          break;
        case 16: {
          uint32_t v = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
          px = 0xFF000000u | expand(v, masks[0]) << 16 | expand(v, masks[1]) << 8 | expand(v, masks[2]);
          break;
        }
        case 24:
          px = 0xFF000000u | uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
          break;
        case 32: {
          uint32_t v;
          std::memcpy(&v, row + 4 * x, 4);
          if (compression == 3)
            px = expand(v, masks[0]) << 16 | expand(v, masks[1]) << 8 | expand(v, masks[2]);
          else
            px = v & 0x00FFFFFFu;
          px |= v & 0xFF000000u;
          break;
        }
      }
      dst[x] = px;
    }
  }
  // 32-bit rows whose fourth bytes are all zero carry no alpha: opaque.
  if (bpp == 32 && !alphaFromBits) {
    bool anyAlpha = false;
    for (uint32_t p : out->pixels) anyAlpha |= (p >> 24) != 0;
    if (!anyAlpha)
      for (uint32_t& p : out->pixels) p |= 0xFF000000u;
  }
  return Gdiplus::Ok;
}

}  // namespace qv::emf
