// qvmap -o FILE.png | qvmap OUTDIR
//
// Renders the sample map (1024 x 768) through the library's exported
// functions and its drawing facade, as a host does, into a DIB section, and
// writes it as PNG: to FILE.png, or to OUTDIR/map.png.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "map_scene.h"
#include "png_write.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: qvmap -o FILE.png\n       qvmap OUTDIR    (writes OUTDIR/map.png)\n");
  return 2;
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
  std::string path;
  if (argc == 3 && std::strcmp(argv[1], "-o") == 0) {
    path = argv[2];
  } else if (argc == 2 && argv[1][0] != '-') {
    path = std::string(argv[1]) + "/map.png";
  } else {
    return usage();
  }
  if (path.empty()) return usage();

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
