// qvemf IN.emf -o OUT.png [--size WxH | --dpi N] [--gdi] [--background COLOR]
// qvemf IN.emf --info
//
// Renders an enhanced metafile (EMF, EMF+ or dual) to PNG through the
// platform's metafile player, or describes it. Exit status: 0 done,
// 1 failure (unreadable or broken file, unwritable output), 2 bad usage.
// Every error is one line on standard error.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "emf_file.h"
#include "gdiplus.h"
#include "png_write.h"

namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;
// Bounds both --size and a size worked out from the frame. At the limit a row is 16384 * 4 = 65536
// bytes and the whole picture 1 GiB, so the stride fits an int.
constexpr int kMaxSide = 16384;

const char kUsage[] =
    "usage: qvemf IN.emf -o OUT.png [--size WxH | --dpi N] [--gdi] [--background COLOR]\n"
    "       qvemf IN.emf --info\n"
    "\n"
    "Renders an enhanced metafile (EMF, EMF+ or EMF+ dual) to a PNG file.\n"
    "\n"
    "  -o FILE            the PNG to write (written whole, or not at all)\n"
    "  --size WxH         the picture's size in pixels (default: its frame)\n"
    "  --dpi N            the frame at N dots per inch instead of its own resolution\n"
    "  --gdi              play the GDI records of a dual file instead of its EMF+ ones\n"
    "  --background COLOR #RRGGBB, #AARRGGBB, white, black or transparent (default white)\n"
    "  --info             print the header and the records by type instead\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 done, 1 the file could not be read, played or written, 2 bad usage.\n";

// A width of 0 means that --size was not given, and a dpi of 0 that --dpi was not; render chooses
// the picture's size by these. The background is 0xAARRGGBB with straight alpha.
struct Options {
  std::string in, out;
  int width = 0, height = 0;
  double dpi = 0;
  bool gdi = false, info = false, help = false;
  uint32_t background = 0xFFFFFFFF;
};

// Returns the exit status, so that a caller can report and leave in one statement.
int badUsage(const std::string& error) {
  std::fprintf(stderr, "qvemf: %s (try qvemf --help)\n", error.c_str());
  return kBadUsage;
}

int failure(const std::string& error) {
  std::fprintf(stderr, "qvemf: %s\n", error.c_str());
  return kFailure;
}

bool parseColor(const std::string& s, uint32_t* out) {
  if (s == "white") return *out = 0xFFFFFFFF, true;
  if (s == "black") return *out = 0xFF000000, true;
  if (s == "transparent") return *out = 0, true;
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // strtoul would accept blanks or a sign and stop quietly at the first bad character, so the
  // digits are checked beforehand.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  // Six digits get full alpha: #336699 becomes 0xFF336699. Eight digits carry their own.
  uint32_t v = uint32_t(std::strtoul(s.c_str() + 1, nullptr, 16));
  *out = s.size() == 7 ? (0xFF000000u | v) : v;
  return true;
}

bool parseSize(const std::string& s, int* w, int* h) {
  size_t x = s.find('x');
  // Refuses "800", "x600" and "800x": a digit must be possible on both sides.
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
  // Only the first x is let through, so "800x600x2", signs and blanks fail here.
  for (size_t i = 0; i < s.size(); ++i)
    if (i != x && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  long a = std::strtol(s.substr(0, x).c_str(), nullptr, 10), b = std::strtol(s.substr(x + 1).c_str(), nullptr, 10);
  // strtol returns LONG_MAX for a number too long for it, which the upper bound then refuses. The
  // outputs are written only after both sides pass.
  if (a < 1 || b < 1 || a > kMaxSide || b > kMaxSide) return false;
  *w = int(a);
  *h = int(b);
  return true;
}

bool parseOptions(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the option's value and moves the loop's own `i` past it. The
    // value is not inspected, so one that starts with a dash is taken as well.
    auto value = [&](std::string* v) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "-o") {
      if (!value(&o->out)) return false;
    } else if (a == "--size") {
      if (!value(&v)) return false;
      if (!parseSize(v, &o->width, &o->height)) return *error = "--size wants WxH, 1 to 16384 each: " + v, false;
    } else if (a == "--dpi") {
      if (!value(&v)) return false;
      char* end = nullptr;
      o->dpi = std::strtod(v.c_str(), &end);
      // The range test is negated so that "nan" is refused too, since comparisons with NaN are
      // false. `*end` catches trailing text such as "96dpi".
      if (v.empty() || *end || !(o->dpi >= 1 && o->dpi <= 10000)) return *error = "--dpi wants 1 to 10000: " + v, false;
    } else if (a == "--gdi") {
      o->gdi = true;
    } else if (a == "--info") {
      o->info = true;
    } else if (a == "--background") {
      if (!value(&v)) return false;
      if (!parseColor(v, &o->background))
        return *error = "--background wants #RRGGBB, #AARRGGBB or a name: " + v, false;
    } else if (!a.empty() && a[0] == '-') {
      return *error = "unknown option " + a, false;
    } else if (o->in.empty()) {
      o->in = a;
    } else {
      return *error = "one input file only: " + a, false;
    }
  }
  // Help needs neither an input nor an output, so it leaves before those checks; a bad argument
  // anywhere on the line has already been reported by the loop.
  if (o->help) return true;
  if (o->in.empty()) return *error = "no input file", false;
  // A width other than 0 proves that --size was given, as parseSize refuses 0.
  if (o->width && o->dpi > 0) return *error = "--size and --dpi exclude each other", false;
  if (!o->info && o->out.empty()) return *error = "no output file (-o OUT.png) and no --info", false;
  if (o->info && !o->out.empty()) return *error = "--info writes no picture; drop -o", false;
  return true;
}

std::u16string wide(const std::string& s) {
  // File names are taken as UTF-8; the platform wants UTF-16.
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
    // bits: 0x1F, 0x0F or 0x07 for one, two or three.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    cp = extra ? c & (0x3F >> extra) : c;
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC. The length
    // test stops at a sequence cut off by the end of the string.
    for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k) cp = cp << 6 | (s[i + size_t(k)] & 0x3F);
    i += size_t(extra) + 1;
    if (cp >= 0x10000) {
      // Above 0xFFFF UTF-16 needs a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
      // 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

const char* typeName(Gdiplus::MetafileType t) {
  switch (t) {
    case Gdiplus::MetafileTypeEmf:
      return "EMF";
    case Gdiplus::MetafileTypeEmfPlusOnly:
      return "EMF+ only";
    case Gdiplus::MetafileTypeEmfPlusDual:
      return "EMF+ dual";
    default:
      return "unknown";
  }
}

int info(const Options& o, const std::vector<uint8_t>& bytes) {
  Gdiplus::MetafileHeader h;
  // The platform opens the file again by name here, while the records below are counted from
  // `bytes`. The temporary string lives until the call returns, so its pointer holds that long.
  Gdiplus::Status s = GdipGetMetafileHeaderFromFile(reinterpret_cast<const WCHAR*>(wide(o.in).c_str()), &h);
  if (s != Gdiplus::Ok)
    return failure(o.in + ": not an enhanced metafile we can read (status " + std::to_string(s) + ")");
  const Gdiplus::ENHMETAHEADER3& e = h.EmfHeader;
  std::printf("file: %s\n", o.in.c_str());
  std::printf("type: %s\n", typeName(h.Type));
  std::printf("size: %u bytes\n", h.Size);
  std::printf("bounds: %d,%d to %d,%d device pixels\n", int(e.rclBounds.left), int(e.rclBounds.top),
              int(e.rclBounds.right), int(e.rclBounds.bottom));
  std::printf("frame: %d,%d to %d,%d (0.01 mm); %d x %d pixels at %d,%d\n", int(e.rclFrame.left), int(e.rclFrame.top),
              int(e.rclFrame.right), int(e.rclFrame.bottom), h.Width, h.Height, h.X, h.Y);
  std::printf("resolution: %.2f x %.2f dpi (reference device %d x %d pixels, %d x %d mm)\n", h.DpiX, h.DpiY,
              int(e.szlDevice.cx), int(e.szlDevice.cy), int(e.szlMillimeters.cx), int(e.szlMillimeters.cy));
  // Relies on the enumeration's order, in which the EMF+ only and dual types follow the plain EMF
  // ones.
  if (h.Type >= Gdiplus::MetafileTypeEmfPlusOnly)
    std::printf("EMF+ logical resolution: %d x %d dpi, %s reference\n", h.LogicalDpiX, h.LogicalDpiY,
                (h.EmfPlusFlags & 1) ? "display" : "printer");
  // These are the header's own claims; the counts printed below come from walking the records, so
  // the two can be compared.
  std::printf("declared: %u records, %u handles, %u bytes\n", unsigned(e.nRecords), unsigned(e.nHandles),
              unsigned(e.nBytes));
  std::map<uint32_t, uint32_t> counts;
  // A broken file is still described as far as it could be walked, and the exit status stays 0.
  bool whole = qvemf::countRecords(bytes, &counts);
  std::printf("records:\n");
  for (const auto& [type, n] : counts) std::printf("  %-28s %6u\n", qvemf::recordName(type).c_str(), n);
  if (!whole) std::printf("broken: the records stop before EMR_EOF\n");
  return 0;
}

int render(const Options& o, std::vector<uint8_t> bytes) {
  if (o.gdi) bytes = qvemf::withoutPlusRecords(bytes);
  HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  if (!hemf) return failure(o.in + ": not an enhanced metafile");
  GpMetafile* m = nullptr;
  // TRUE hands the handle to the metafile, which deletes it when disposed. On failure it still
  // belongs to this function, hence the DeleteEnhMetaFile in that branch alone.
  Gdiplus::Status s = GdipCreateMetafileFromEmf(hemf, TRUE, &m);
  if (s != Gdiplus::Ok) {
    DeleteEnhMetaFile(hemf);
    return failure(o.in + ": not an enhanced metafile we can read (status " + std::to_string(s) + ")");
  }
  Gdiplus::MetafileHeader h;
  GdipGetMetafileHeaderFromMetafile(m, &h);
  int w = o.width, ht = o.height;
  if (!w) {
    // Each axis scales by its own resolution: 640 pixels at 96 dpi with --dpi 192 give k = 2 and a
    // width of 1280. Without --dpi the frame keeps its size.
    double k = o.dpi > 0 ? o.dpi / h.DpiX : 1.0;
    double kY = o.dpi > 0 ? o.dpi / h.DpiY : 1.0;
    w = int(std::lround(h.Width * k));
    ht = int(std::lround(h.Height * kY));
  }
  // Checked before the pixel buffer is allocated, since the frame comes from the file and may be
  // empty or huge.
  if (w < 1 || ht < 1 || w > kMaxSide || ht > kMaxSide) {
    GdipDisposeImage(m);
    return failure(o.in + ": the picture would be " + std::to_string(w) + " x " + std::to_string(ht) +
                   " pixels; use --size");
  }
  // The bitmap draws straight into this buffer and does not own it, so the vector must outlive the
  // bitmap.
  std::vector<uint32_t> pixels(size_t(w) * size_t(ht));
  GpBitmap* bitmap = nullptr;
  // Premultiplied, as a DC's pixels are composited; straightened for the PNG.
  s = GdipCreateBitmapFromScan0(w, ht, w * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()), &bitmap);
  GpGraphics* g = nullptr;
  // Each step runs only if those before it succeeded, so `s` keeps the first failure until the
  // objects are released and it is reported.
  if (s == Gdiplus::Ok) s = GdipGetImageGraphicsContext(bitmap, &g);
  if (s == Gdiplus::Ok) s = GdipGraphicsClear(g, o.background);
  // A GDI picture has no smoothing of its own: draw it smooth, as
  // office programs show such files. EMF+ records set their own modes.
  if (s == Gdiplus::Ok && h.Type == Gdiplus::MetafileTypeEmf) {
    GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
    GdipSetInterpolationMode(g, Gdiplus::InterpolationModeHighQualityBilinear);
  }
  if (s == Gdiplus::Ok) s = GdipDrawImageRectI(g, m, 0, 0, w, ht);
  // The graphics goes before the bitmap it draws on, and both are gone before the pixels are read
  // below.
  if (g) GdipDeleteGraphics(g);
  if (bitmap) GdipDisposeImage(bitmap);
  GdipDisposeImage(m);
  if (s != Gdiplus::Ok) return failure(o.in + ": could not be played (status " + std::to_string(s) + ")");
  for (uint32_t& p : pixels) {
    uint32_t a = p >> 24;
    // Alpha 0 would divide by zero, and at 255 premultiplied and straight colours are equal.
    if (a == 0 || a == 255) continue;
    uint32_t out = a << 24;
    // Divides by alpha, rounded to nearest: a channel of 64 at alpha 128 gives (64 * 255 + 64) /
    // 128 = 128. The cap keeps a channel larger than its alpha from spilling into the next one.
    for (int sh = 0; sh < 24; sh += 8) out |= std::min(255u, (((p >> sh) & 0xFF) * 255 + a / 2) / a) << sh;
    p = out;
  }
  // Written under a temporary name in the same folder and renamed into
  // place, so the output is whole or absent and an old file survives a
  // failure.
  std::string tmp = o.out + ".tmp" + std::to_string(getpid());
  std::string error;
  // With --size the file's own resolution is recorded, even though the picture was scaled.
  int dpi = int(std::lround(o.dpi > 0 ? o.dpi : h.DpiX));
  if (!qvpng::writePng(tmp, pixels.data(), w, ht, w * 4, dpi, &error)) {
    std::remove(tmp.c_str());
    return failure("cannot write " + o.out + ": " + error);
  }
  if (std::rename(tmp.c_str(), o.out.c_str()) != 0) {
    // Saved first, because remove may change errno.
    int err = errno;
    std::remove(tmp.c_str());
    return failure("cannot write " + o.out + ": " + std::strerror(err));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!parseOptions(argc, argv, &o, &error)) return badUsage(error);
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::vector<uint8_t> bytes;
  // Read before the platform starts, so an unreadable file can return without a shutdown.
  if (!qvemf::readFile(o.in, &bytes, &error)) return failure(error);
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return failure("the platform did not start");
  // Both functions release their platform objects before they return, which has to happen before
  // the shutdown.
  int rc = o.info ? info(o, bytes) : render(o, std::move(bytes));
  GdiplusShutdown(token);
  return rc;
}
