/*
 * Cuts the EMF+ comment records out of a file's bytes and patches the header to match, and turns
 * bytes back into a GDI+ metafile, so that a test can play back the GDI half of a dual file.
 */
#include "platform/gdiplus/metafile/playback_test_support.h"

namespace qvtest {

std::vector<uint8_t> withoutPlusRecords(const std::vector<uint8_t>& bytes) {
  ParsedEmf p = parseEmf(bytes);
  EXPECT_EQ(p.error, "");
  std::vector<uint8_t> out;
  uint32_t records = 0;
  for (const EmfRecord& r : p.records) {
    bool plus = r.type == 70 && r.size >= 16 && u32at(bytes, r.offset + 12) == 0x2B464D45;
    if (plus) continue;
    out.insert(out.end(), bytes.begin() + long(r.offset), bytes.begin() + long(r.offset + r.size));
    ++records;
  }
  // nBytes and nRecords follow what is left.
  uint32_t n = uint32_t(out.size());
  std::memcpy(out.data() + 48, &n, 4);
  std::memcpy(out.data() + 52, &records, 4);
  return out;
}

GpMetafile* metafileFromBytes(const std::vector<uint8_t>& bytes) {
  HENHMETAFILE h = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  EXPECT_NE(h, nullptr);
  if (!h) return nullptr;
  GpMetafile* m = nullptr;
  // TRUE passes the handle to the metafile, so disposing of the metafile also deletes it.
  EXPECT_EQ(GdipCreateMetafileFromEmf(h, TRUE, &m), Gdiplus::Ok);
  return m;
}

}  // namespace qvtest
