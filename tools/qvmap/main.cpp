// qvmap -o FILE.png | qvmap OUTDIR, with [--emf FILE.emf] [--emf-type T]
//
// Renders the sample map (1024 x 768) through the library's exported
// functions and its drawing facade, as a host does, into a DIB section, and
// writes it as PNG: to FILE.png, or to OUTDIR/map.png. --emf (or -o with a
// .emf name) also records the same map as an enhanced metafile through the
// facade's BeginMetafile; --emf-type emf|emfplus|dual picks its kind (dual
// by default).
#include <cstdio>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "map_metafile.h"
#include "map_scene.h"
#include "png_write.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: qvmap -o FILE.png [--emf FILE.emf] [--emf-type emf|emfplus|dual]\n"
               "       qvmap -o FILE.emf [--emf-type emf|emfplus|dual]\n"
               "       qvmap OUTDIR    (writes OUTDIR/map.png)\n");
  return 2;
}

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

// Records the map into `path`; the reference device is the canvas's DC.
bool writeMetafile(QVGdiPlus& facade, const std::string& path, int emfType, HDC referenceDC) {
  const qvmap::RecordAnswer answer = qvmap::recordMap(facade, path.c_str(), emfType, referenceDC);
  if (!answer.started) {
    std::fprintf(stderr, "qvmap: cannot record %s (status %d)\n", path.c_str(), answer.status);
    return false;
  }
  if (answer.failures > 0 || answer.status != 0) {
    std::fprintf(stderr, "qvmap: recorded %s, but %d drawing operations failed (status %d)\n", path.c_str(),
                 answer.failures, answer.status);
    return false;
  }
  std::printf("qvmap: wrote %s\n", path.c_str());
  return true;
}

// The DC's bitmap is 32-bit RGB: its fourth byte is not alpha, so the
// picture is written opaque.
bool writeOpaquePng(const std::string& path, const qvmap::DibCanvas& canvas) {
  const size_t count = size_t(canvas.width()) * size_t(canvas.height());
  std::vector<uint32_t> opaque(canvas.pixels(), canvas.pixels() + count);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  return qvpng::writePng(path, opaque.data(), canvas.width(), canvas.height(), canvas.width() * 4);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path, emfPath;
  int emfType = Gdiplus::EmfTypeEmfPlusDual;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "-o" && hasValue) {
      const std::string name = argv[++i];
      (endsWith(name, ".emf") ? emfPath : path) = name;
    } else if (arg == "--emf" && hasValue) {
      emfPath = argv[++i];
    } else if (arg == "--emf-type" && hasValue) {
      if (!qvmap::emfTypeFromName(argv[++i], &emfType)) return usage();
    } else if (arg[0] != '-' && path.empty() && argc == 2) {
      path = arg + "/map.png";
    } else {
      return usage();
    }
  }
  if (path.empty() && emfPath.empty()) return usage();

  QVGdiPlus* facade = CreateGdiPlus();
  if (!facade) {
    std::fprintf(stderr, "qvmap: cannot create the drawing facade\n");
    return 1;
  }
  int status = 1;
  {
    qvmap::DibCanvas canvas;
    if (!canvas.open(qvmap::kMapWidth, qvmap::kMapHeight)) {
      std::fprintf(stderr, "qvmap: cannot make the %d x %d bitmap\n", qvmap::kMapWidth, qvmap::kMapHeight);
    } else if (!emfPath.empty() && !writeMetafile(*facade, emfPath, emfType, canvas.dc())) {
      // writeMetafile has said why
    } else if (path.empty()) {
      status = 0;
    } else {
      const int failures = qvmap::renderMap(*facade, canvas.dc());
      if (failures < 0) {
        std::fprintf(stderr, "qvmap: cannot make a drawing surface\n");
      } else if (!writeOpaquePng(path, canvas)) {
        std::fprintf(stderr, "qvmap: cannot write %s\n", path.c_str());
      } else if (failures > 0) {
        std::fprintf(stderr, "qvmap: wrote %s, but %d drawing operations failed\n", path.c_str(), failures);
      } else {
        std::printf("qvmap: wrote %s\n", path.c_str());
        status = 0;
      }
    }
  }
  DestroyGdiPlus(facade);
  return status;
}
