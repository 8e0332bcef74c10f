// Image transfer through the flat API against pixman used directly.
//   - A 512 x 512 image stretched onto 1000 x 1000, nearest and bilinear,
//     at opacity 255 (no attributes) and 128 (an alpha-scaling colour
//     matrix, as the library's bitmap drawing sets it). Sources in the two
//     formats the host's images come in: premultiplied (layers) and
//     straight ARGB. The baseline is one pixman composite with the same
//     transform, filter and edge padding (and a constant mask for 128).
//   - The same image drawn unscaled as a cached bitmap and with
//     GdipDrawImageRectRectI: the cached one must be the faster.
// Report the medians and their ratios; the target is ours / pixman <= 1.25.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

#include "gdiplus.h"

namespace {

using namespace Gdiplus;

constexpr int kSource = 512;
constexpr int kTarget = 1000;

struct Platform {
  ULONG_PTR token = 0;
  Platform() {
    GdiplusStartupInput in;
    GdiplusStartup(&token, &in, nullptr);
  }
};

// Opaque random pixels, the same for every run.
std::vector<uint32_t> sourcePixels() {
  std::mt19937 rng(20240611);
  std::vector<uint32_t> px(size_t(kSource) * kSource);
  for (uint32_t& p : px) p = 0xFF000000u | (rng() & 0xFFFFFFu);
  return px;
}

struct Scene {
  GpBitmap* source = nullptr;
  GpBitmap* target = nullptr;
  GpGraphics* graphics = nullptr;
  GpImageAttributes* half = nullptr;  // alpha scaled by 128 / 255
  std::vector<uint32_t> pixels = sourcePixels();

  explicit Scene(PixelFormat format) {
    static Platform platform;
    GdipCreateBitmapFromScan0(kSource, kSource, 0, format, nullptr, &source);
    BitmapData d;
    Rect all(0, 0, kSource, kSource);
    GdipBitmapLockBits(source, &all, ImageLockModeWrite, PixelFormat32bppARGB, &d);
    for (int y = 0; y < kSource; ++y)
      std::copy(pixels.begin() + size_t(y) * kSource, pixels.begin() + size_t(y + 1) * kSource,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.Scan0) + ptrdiff_t(y) * d.Stride));
    GdipBitmapUnlockBits(source, &d);
    GdipCreateBitmapFromScan0(kTarget, kTarget, 0, PixelFormat32bppPARGB, nullptr, &target);
    GdipGetImageGraphicsContext(target, &graphics);
    GdipCreateImageAttributes(&half);
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
    m.m[3][3] = float(128 / 255.0);
    GdipSetImageAttributesColorMatrix(half, ColorAdjustTypeBitmap, TRUE, &m, nullptr, ColorMatrixFlagsDefault);
  }
  ~Scene() {
    GdipDisposeImageAttributes(half);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(target);
    GdipDisposeImage(source);
  }
};

void ours(benchmark::State& state, PixelFormat format, InterpolationMode mode, bool translucent) {
  Scene s(format);
  GdipSetInterpolationMode(s.graphics, mode);
  for (auto _ : state) {
    GpStatus st = GdipDrawImageRectRectI(s.graphics, s.source, 0, 0, kTarget, kTarget, 0, 0, kSource, kSource,
                                         UnitPixel, translucent ? s.half : nullptr, nullptr, nullptr);
    if (st != Ok) state.SkipWithError("draw failed");
    benchmark::ClobberMemory();
  }
}

void baseline(benchmark::State& state, pixman_filter_t filter, bool translucent) {
  std::vector<uint32_t> src = sourcePixels();  // opaque: premultiplied as it is
  std::vector<uint32_t> dst(size_t(kTarget) * kTarget, 0);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSource, kSource, src.data(), kSource * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTarget, kTarget, dst.data(), kTarget * 4);
  pixman_color_t c = {0, 0, 0, 0x8080};
  pixman_image_t* mask = translucent ? pixman_image_create_solid_fill(&c) : nullptr;
  pixman_transform t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kSource) / kTarget),
                              pixman_double_to_fixed(double(kSource) / kTarget));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, filter, nullptr, 0);
  pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, mask, d, 0, 0, 0, 0, 0, 0, kTarget, kTarget);
    benchmark::ClobberMemory();
  }
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(d);
  pixman_image_unref(s);
}

void cached(benchmark::State& state) {
  Scene s(PixelFormat32bppARGB);
  GpCachedBitmap* c = nullptr;
  GdipCreateCachedBitmap(s.source, s.graphics, &c);
  for (auto _ : state) {
    if (GdipDrawCachedBitmap(s.graphics, c, 100, 100) != Ok) state.SkipWithError("draw failed");
    benchmark::ClobberMemory();
  }
  GdipDeleteCachedBitmap(c);
}

void plainUnscaled(benchmark::State& state) {
  Scene s(PixelFormat32bppARGB);
  for (auto _ : state) {
    if (GdipDrawImageRectRectI(s.graphics, s.source, 100, 100, kSource, kSource, 0, 0, kSource, kSource, UnitPixel,
                               nullptr, nullptr, nullptr) != Ok)
      state.SkipWithError("draw failed");
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK_CAPTURE(ours, pargb_nearest_255, PixelFormat32bppPARGB, InterpolationModeNearestNeighbor, false);
BENCHMARK_CAPTURE(baseline, pixman_nearest_255, PIXMAN_FILTER_NEAREST, false);
BENCHMARK_CAPTURE(ours, pargb_bilinear_255, PixelFormat32bppPARGB, InterpolationModeBilinear, false);
BENCHMARK_CAPTURE(baseline, pixman_bilinear_255, PIXMAN_FILTER_BILINEAR, false);
BENCHMARK_CAPTURE(ours, pargb_nearest_128, PixelFormat32bppPARGB, InterpolationModeNearestNeighbor, true);
BENCHMARK_CAPTURE(baseline, pixman_nearest_128, PIXMAN_FILTER_NEAREST, true);
BENCHMARK_CAPTURE(ours, pargb_bilinear_128, PixelFormat32bppPARGB, InterpolationModeBilinear, true);
BENCHMARK_CAPTURE(baseline, pixman_bilinear_128, PIXMAN_FILTER_BILINEAR, true);
BENCHMARK_CAPTURE(ours, argb_nearest_255, PixelFormat32bppARGB, InterpolationModeNearestNeighbor, false);
BENCHMARK_CAPTURE(ours, argb_bilinear_255, PixelFormat32bppARGB, InterpolationModeBilinear, false);
BENCHMARK_CAPTURE(ours, argb_nearest_128, PixelFormat32bppARGB, InterpolationModeNearestNeighbor, true);
BENCHMARK_CAPTURE(ours, argb_bilinear_128, PixelFormat32bppARGB, InterpolationModeBilinear, true);
BENCHMARK(cached);
BENCHMARK(plainUnscaled);

BENCHMARK_MAIN();
