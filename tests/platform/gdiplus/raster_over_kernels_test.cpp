// The vector source-over loops against the plain ones: the same words for
// the same random pixels, colours and coverage, at every length around the
// vector widths and at unaligned starts.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gdiplus/raster/compositing.h"
#include "gdiplus/raster/over_kernels.h"

using namespace qv::raster;

namespace {

struct Inputs {
  std::vector<uint32_t> dst, src;
  std::vector<uint8_t> covers;
  uint32_t color;
  uint32_t cover;
};

// Pixels are random words (premultiplied or not: the loops must agree on
// any memory), coverage leans to 0 and 255 as shapes have it.
Inputs randomInputs(std::mt19937& rng, int n) {
  Inputs in;
  auto coverage = [&] {
    uint32_t k = rng() % 4;
    return k == 0 ? 0u : k == 1 ? 255u : rng() & 0xFF;
  };
  // Source colours come in blocks of 8 of one kind (random, transparent,
  // opaque, or both of those mixed), so whole vectors of each kind occur.
  uint32_t kind = 0;
  for (int i = 0; i < n + 3; ++i) {
    if (i % 8 == 0) kind = rng() % 4;
    in.dst.push_back(rng());
    const uint32_t opaque = rng() | 0xFF000000u;
    const uint32_t mixed = rng() % 2 ? 0u : opaque;
    in.src.push_back(kind == 0 ? rng() : kind == 1 ? 0u : kind == 2 ? opaque : mixed);
    in.covers.push_back(uint8_t(coverage()));
  }
  in.color = rng();
  in.cover = coverage();
  return in;
}

TEST(RasterOverLoops, VectorLoopsGiveThePlainLoopsWords) {
  const OverLoops* plain = overLoops(OverIsa::Plain);
  ASSERT_NE(plain, nullptr);
  std::vector<std::pair<const char*, const OverLoops*>> wide = {{"sse2", overLoops(OverIsa::Sse2)}};
  if (const OverLoops* avx2 = overLoops(OverIsa::Avx2)) wide.push_back({"avx2", avx2});
  const uint32_t seed = 20261225;
  std::mt19937 rng(seed);
  for (int round = 0; round < 1200; ++round) {
    const int n = round % 41;
    const int offset = int(rng() % 3);  // unaligned starts
    Inputs in = randomInputs(rng, n);
    // Loop kinds in the order of OverLoops' members.
    for (int kind = 0; kind < 5; ++kind) {
      auto run = [&](const OverLoops& k) {
        std::vector<uint32_t> d = in.dst;
        uint32_t* p = d.data() + offset;
        const uint32_t* s = in.src.data() + offset;
        const uint8_t* c = in.covers.data() + offset;
        switch (kind) {
          case 0:
            k.colorRun(p, n, in.color);
            break;
          case 1:
            k.colorCovers(p, n, in.color, c);
            break;
          case 2:
            k.sourceUniform(p, n, s, in.cover);
            break;
          case 4:
            // The pixels as rows of 3 words, 1 or all of them (a column or a block).
            k.colorBlock(p, 12, n / 3, offset == 0 ? 1 : 3, in.color);
            break;
          case 3:
            k.sourceCovers(p, n, s, c);
        }
        return d;
      };
      const std::vector<uint32_t> expect = run(*plain);
      for (const auto& w : wide) {
        const std::vector<uint32_t> got = run(*w.second);
        for (size_t i = 0; i < got.size(); ++i)
          ASSERT_EQ(got[i], expect[i]) << w.first << " loop " << kind << " n " << n << " offset " << offset << " pixel "
                                       << i << " seed " << seed << " round " << round;
      }
    }
  }
}

// The plain loops are the per-pixel formula of source over.
TEST(RasterOverLoops, PlainLoopsAreSourceOverAtCoverage) {
  const OverLoops& k = *overLoops(OverIsa::Plain);
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    uint32_t d = rng(), s = rng(), c = rng() & 0xFF;
    const uint32_t sc = mulPixel(s, c);
    const uint32_t expect = sc + mulPixel(d, 255 - (sc >> 24));
    uint32_t a = d, b = d;
    const uint8_t cover = uint8_t(c);
    k.sourceUniform(&a, 1, &s, c);
    k.colorCovers(&b, 1, s, &cover);
    ASSERT_EQ(a, expect) << round;
    ASSERT_EQ(b, expect) << round;
  }
}

}  // namespace
