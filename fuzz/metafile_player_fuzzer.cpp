// Whole metafiles from the fuzzer's bytes: made an HENHMETAFILE and a
// metafile, its header read, drawn onto a small bitmap at its frame and
// onto a turned parallelogram, and enumerated with every record played
// back. Nothing may crash, hang or leak a native object; every answer is
// a known status.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gdiplus.h"
#include "gdiplus/core/test_switches.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "metafile_player_fuzzer: %s\n", what);
  std::abort();
}

bool known(Gdiplus::Status s) { return s >= Gdiplus::Ok && s <= Gdiplus::PropertyNotSupported; }

struct Platform {
  ULONG_PTR token = 0;
  Platform() {
    Gdiplus::GdiplusStartupInput in;
    check(GdiplusStartup(&token, &in, nullptr) == Gdiplus::Ok, "start-up");
  }
};

BOOL CALLBACK playEach(Gdiplus::EmfPlusRecordType type, UINT flags, UINT size, const BYTE* data, void* metafile) {
  Gdiplus::Status s = GdipPlayMetafileRecord(static_cast<GpMetafile*>(metafile), type, flags, size, data);
  check(known(s), "record status");
  return TRUE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Platform platform;
  UINT before = QVGdipLiveObjectCount();
  HENHMETAFILE h = SetEnhMetaFileBits(UINT(size), data);
  if (!h) return 0;
  GpMetafile* m = nullptr;
  Gdiplus::Status s = GdipCreateMetafileFromEmf(h, TRUE, &m);
  check(known(s), "open status");
  if (s != Gdiplus::Ok) {
    DeleteEnhMetaFile(h);
    check(QVGdipLiveObjectCount() == before, "objects left after a refused file");
    return 0;
  }
  Gdiplus::MetafileHeader header;
  check(GdipGetMetafileHeaderFromMetafile(m, &header) == Gdiplus::Ok, "header");
  GpBitmap* target = nullptr;
  check(GdipCreateBitmapFromScan0(48, 40, 0, PixelFormat32bppARGB, nullptr, &target) == Gdiplus::Ok, "target");
  GpGraphics* g = nullptr;
  check(GdipGetImageGraphicsContext(target, &g) == Gdiplus::Ok, "graphics");
  check(known(GdipDrawImageRectI(g, m, 0, 0, 48, 40)), "draw status");
  const GpPointF turned[3] = {{24, -4}, {52, 20}, {0, 28}};
  GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
  check(known(GdipDrawImagePoints(g, m, turned, 3)), "turned draw status");
  const GpRectF dest(4, 4, 30, 20);
  check(known(GdipEnumerateMetafileDestRect(g, m, &dest, playEach, m, nullptr)), "enumeration status");
  check(GdipDeleteGraphics(g) == Gdiplus::Ok, "delete graphics");
  check(GdipDisposeImage(target) == Gdiplus::Ok, "dispose target");
  check(GdipDisposeImage(m) == Gdiplus::Ok, "dispose metafile");
  check(QVGdipLiveObjectCount() == before, "objects left behind");
  return 0;
}
