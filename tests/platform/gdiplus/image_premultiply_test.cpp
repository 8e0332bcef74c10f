// Premultiplying rows of straight ARGB pixels: the fast row routines must
// give premultiply()'s words bit for bit for every (alpha, channel) pair,
// at every row length and alignment, and drawing a straight-alpha image
// must give what drawing the same pixels stored premultiplied gives.
#include <gtest/gtest.h>

#include <vector>

#include "gdiplus/image/pixel_format.h"
#include "gdiplus/image/premultiply.h"
#include "image_test_support.h"

using namespace Gdiplus;

namespace {

// Every (alpha, value) pair in every colour channel: pixel k carries the
// pair in red, a different one in green and another in blue.
std::vector<uint32_t> allPairs() {
  std::vector<uint32_t> px;
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) {
      px.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF));
      px.push_back(a << 24 | (c * 3 & 0xFF) << 16 | c << 8 | (255 - c));
      px.push_back(a << 24 | (255 - c) << 16 | (c * 5 & 0xFF) << 8 | c);
    }
  return px;
}

TEST(ImagePremultiply, EveryAlphaChannelPairMatchesPremultiply) {
  const std::vector<uint32_t> src = allPairs();
  std::vector<uint32_t> fast(src.size()), portable(src.size());
  qv::premultiplyRow(src.data(), fast.data(), src.size());
  qv::detail::premultiplyRowPortable(src.data(), portable.data(), src.size());
  int bad = 0;
  for (size_t i = 0; i < src.size() && bad < 10; ++i) {
    const uint32_t want = qv::premultiply(src[i]);
    if (fast[i] != want || portable[i] != want || qv::detail::premultiplyPixel(src[i]) != want) {
      ++bad;
      ADD_FAILURE() << std::hex << "pixel " << src[i] << ": want " << want << ", row " << fast[i] << ", portable "
                    << portable[i];
    }
  }
  // In place gives the same words.
  std::vector<uint32_t> inPlace = src;
  qv::premultiplyRow(inPlace.data(), inPlace.data(), inPlace.size());
  EXPECT_EQ(inPlace, fast);
}

// Runs of opaque, transparent and translucent pixels at every length and
// start alignment: the vector steps, their shortcuts and the tail agree,
// and nothing past the row is written.
TEST(ImagePremultiply, RowsOfEveryLengthAndAlignment) {
  std::vector<uint32_t> pattern;
  for (int i = 0; i < 48; ++i) {
    const uint32_t alpha = i < 8 ? 0xFF : i < 16 ? 0x00 : i < 20 ? 0x80 : (i * 37) & 0xFF;
    pattern.push_back(alpha << 24 | (uint32_t(i * 0x050309) & 0xFFFFFFu));
  }
  constexpr uint32_t kGuard = 0xDEADBEEFu;
  for (size_t offset = 0; offset < 4; ++offset)
    for (size_t n = 0; n + offset <= pattern.size(); ++n) {
      std::vector<uint32_t> out(pattern.size() + 1, kGuard);
      qv::premultiplyRow(pattern.data() + offset, out.data() + offset, n);
      for (size_t i = 0; i < out.size(); ++i) {
        const bool inside = i >= offset && i < offset + n;
        ASSERT_EQ(out[i], inside ? qv::premultiply(pattern[i]) : kGuard)
            << "offset " << offset << " n " << n << " i " << i;
      }
    }
}

TEST(ImagePremultiply, RowIsOpaqueFindsAnyTranslucentPixel) {
  for (size_t n : {0u, 1u, 3u, 63u, 64u, 65u, 130u, 200u}) {
    std::vector<uint32_t> px(n, 0xFF000000u);
    for (size_t i = 0; i < n; ++i) px[i] |= uint32_t(i * 0x010203) & 0xFFFFFFu;
    EXPECT_TRUE(qv::rowIsOpaque(px.data(), n)) << n;
    for (size_t i = 0; i < n; ++i)
      for (uint32_t alpha : {0x00u, 0x7Fu, 0xFEu}) {
        std::vector<uint32_t> one = px;
        one[i] = (one[i] & 0xFFFFFFu) | alpha << 24;
        ASSERT_FALSE(qv::rowIsOpaque(one.data(), n)) << "n " << n << " at " << i << " alpha " << alpha;
      }
  }
}

class ImagePremultiplyDrawTest : public ImageTest {
 protected:
  // The whole target after drawing src (6 x 5) onto a fresh target,
  // scaled, under the given interpolation and (optional) wrap mode.
  std::vector<uint32_t> drawn(GpBitmap* src, InterpolationMode mode, int wrapMode) {
    target_ = newTarget(PixelFormat32bppPARGB, 0xFF204060u);
    interpolation(mode);
    GpImageAttributes* a = nullptr;
    if (wrapMode >= 0) {
      a = attributes();
      EXPECT_EQ(GdipSetImageAttributesWrapMode(a, WrapMode(wrapMode), 0x80FF8000u, FALSE), Ok);
    }
    // A source rectangle reaching past the image, stretched unevenly.
    EXPECT_EQ(GdipDrawImageRectRectI(g_, src, 1, 2, 29, 27, -1, -1, 8, 7, UnitPixel, a, nullptr, nullptr), Ok);
    std::vector<uint32_t> px;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) px.push_back(at(x, y));
    return px;
  }
};

// The straight-alpha image and the premultiplied one with the same colours
// draw the same pixels, opaque or not, under every filter and wrap mode.
TEST_F(ImagePremultiplyDrawTest, StraightAndPremultipliedSourcesDrawAlike) {
  std::vector<uint32_t> opaque, mixed;
  for (int i = 0; i < 30; ++i) {
    const uint32_t rgb = uint32_t(i * 0x0A1B2C) & 0xFFFFFFu;
    opaque.push_back(0xFF000000u | rgb);
    const uint32_t alpha = i % 5 == 0 ? 0x00 : i % 5 == 1 ? 0x40 : i % 5 == 2 ? 0xC3 : 0xFF;
    mixed.push_back(alpha << 24 | rgb);
  }
  const int wraps[] = {-1, WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp};
  const InterpolationMode modes[] = {InterpolationModeNearestNeighbor, InterpolationModeBilinear,
                                     InterpolationModeHighQualityBicubic};
  for (const std::vector<uint32_t>* colours : {&opaque, &mixed}) {
    GpBitmap* straight = bitmap(6, 5, *colours, PixelFormat32bppARGB);
    GpBitmap* premultiplied = bitmap(6, 5, *colours, PixelFormat32bppPARGB);
    for (int wrap : wraps)
      for (InterpolationMode mode : modes)
        EXPECT_EQ(drawn(straight, mode, wrap), drawn(premultiplied, mode, wrap))
            << (colours == &opaque ? "opaque" : "mixed") << " wrap " << wrap << " mode " << mode;
  }
}

// The pixels are read on every draw: a caller writing the bitmap's memory
// between draws (an opaque image becoming translucent and back) sees each
// state drawn.
TEST_F(ImagePremultiplyDrawTest, CallerMemoryWrittenBetweenDrawsIsSeen) {
  std::vector<uint32_t> memory(6 * 5, 0xFF00FF00u);
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(6, 5, 6 * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(memory.data()), &b),
            Ok);
  const auto first = drawn(b, InterpolationModeNearestNeighbor, -1);
  memory[7] = 0x400000FFu;  // straight: a quarter-opaque blue
  const auto second = drawn(b, InterpolationModeNearestNeighbor, -1);
  GpBitmap* reference = bitmap(6, 5, memory, PixelFormat32bppPARGB);
  EXPECT_EQ(second, drawn(reference, InterpolationModeNearestNeighbor, -1));
  EXPECT_NE(first, second);
  memory[7] = 0xFF00FF00u;
  EXPECT_EQ(drawn(b, InterpolationModeNearestNeighbor, -1), first);
  GdipDisposeImage(b);
}

}  // namespace
