// Recording metafiles through the flat API for tests: a reference DC, the
// bytes of a finished recording, and record look-ups.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gdiplus.h"
#include "platform/gdiplus/metafile/emf_test_reader.h"
#include "platform/gdiplus/platform_fixture.h"
#include "support/pixels.h"

namespace qvtest {

inline const WCHAR* recordingDescriptionW() {
  static const WCHAR d[] = u"Quarvel\0EnhMetafile\0\0";
  return d;
}

// The bytes of a finished recording, through an HENHMETAFILE.
inline std::vector<uint8_t> hemfBytes(GpMetafile* m) {
  HENHMETAFILE h = nullptr;
  EXPECT_EQ(GdipGetHemfFromMetafile(m, &h), Gdiplus::Ok);
  if (!h) return {};
  UINT n = GetEnhMetaFileBits(h, 0, nullptr);
  std::vector<uint8_t> b(n);
  EXPECT_EQ(GetEnhMetaFileBits(h, n, b.data()), n);
  EXPECT_TRUE(DeleteEnhMetaFile(h));
  return b;
}

inline size_t countRecords(const ParsedEmf& p, uint32_t type) {
  return size_t(std::count_if(p.records.begin(), p.records.end(), [&](const EmfRecord& r) { return r.type == type; }));
}
inline size_t countPlus(const ParsedEmf& p, uint16_t type) {
  return size_t(std::count_if(p.plus.begin(), p.plus.end(), [&](const PlusRecord& r) { return r.type == type; }));
}

class RecordingTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The generic families and formats live as long as the platform.
    GpFontFamily* f = nullptr;
    GpStringFormat* s = nullptr;
    ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&f), Gdiplus::Ok);
    ASSERT_EQ(GdipStringFormatGetGenericDefault(&s), Gdiplus::Ok);
    liveAtStart_ = QVGdipLiveObjectCount();
  }
  // A reference DC of 1440 x 960 pixels at 96 dpi (381 x 254 mm).
  DibCanvas ref_{1440, 960};
};

}  // namespace qvtest
