// qvmap [options] -o FILE.png|FILE.emf | qvmap [options] OUTDIR
//
// Renders the sample map through the library's exported functions and its
// drawing facade, as a host does, into a DIB section, and writes it in the
// kind its name's extension asks for; a metafile (-o FILE.emf, or --emf
// FILE beside the picture) is the same map recorded through the facade's
// BeginMetafile, with the DC as the reference device. Exit status: 0 done, 1 failure, 2 bad
// usage. Every error is one line on standard error, with its reason.
#include <cstdio>
#include <string>
#include <vector>

#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "map_metafile.h"
#include "map_scene.h"
#include "options.h"
#include "output_kind.h"
#include "png_write.h"

namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

int badUsage(const std::string& error) {
  std::fprintf(stderr, "qvmap: %s (try qvmap --help)\n", error.c_str());
  return kBadUsage;
}

// The DC's bitmap is 32-bit RGB: its fourth byte is not alpha, so the
// picture is written opaque.
bool writeOpaquePng(const std::string& path, const qvmap::DibCanvas& canvas, int dpi, std::string* error) {
  const size_t count = size_t(canvas.width()) * size_t(canvas.height());
  std::vector<uint32_t> opaque(canvas.pixels(), canvas.pixels() + count);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  return qvpng::writePng(path, opaque.data(), canvas.width(), canvas.height(), canvas.width() * 4, dpi, error);
}

bool writePicture(qvmap::OutputKind kind, const std::string& path, const qvmap::DibCanvas& canvas, int dpi,
                  std::string* error) {
  switch (kind) {
    case qvmap::OutputKind::Png:
      return writeOpaquePng(path, canvas, dpi, error);
    case qvmap::OutputKind::Emf:  // recorded, not written from pixels
    case qvmap::OutputKind::Unknown:
      break;
  }
  *error = "no writer for this kind";
  return false;
}

// Records the map into `path`; one line says what happened.
bool writeMetafile(QVGdiPlus& facade, const std::string& path, const qvmap::Options& options,
                   const qvmap::MapView& view, HDC referenceDC) {
  const qvmap::RecordAnswer a =
      qvmap::recordMap(facade, path.c_str(), options.emfType, referenceDC, options.width, options.height, view);
  if (!a.started) {
    std::fprintf(stderr, "qvmap: cannot record %s (status %d)\n", path.c_str(), a.status);
  } else if (a.failures > 0 || a.status != 0) {
    std::fprintf(stderr, "qvmap: recorded %s, but %d drawing operations failed (status %d)\n", path.c_str(), a.failures,
                 a.status);
  } else {
    std::printf("qvmap: wrote %s\n", path.c_str());
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  qvmap::Options options;
  std::string error;
  if (!qvmap::parseOptions(argc, argv, &options, &error)) return badUsage(error);
  if (options.help) {
    std::fputs(qvmap::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("qvmap %s\n", QV_VERSION);
    return 0;
  }
  const qvmap::OutputKindAnswer kind = qvmap::outputKindFor(options.output);
  if (kind.kind == qvmap::OutputKind::Unknown) return badUsage("cannot write " + options.output + ": " + kind.refusal);

  QVGdiPlus* facade = CreateGdiPlus();
  if (!facade) {
    std::fprintf(stderr, "qvmap: cannot create the drawing facade\n");
    return kFailure;
  }
  int status = kFailure;
  {
    qvmap::DibCanvas canvas;
    if (!canvas.open(options.width, options.height)) {
      std::fprintf(stderr, "qvmap: cannot make the %d x %d bitmap\n", options.width, options.height);
    } else if (!QVSetDCResolution(canvas.dc(), options.dpi, options.dpi)) {
      std::fprintf(stderr, "qvmap: cannot set the resolution %d dpi\n", options.dpi);
    } else {
      qvmap::MapView view;
      view.scaleX = double(options.width) / qvmap::kMapWidth;
      view.scaleY = double(options.height) / qvmap::kMapHeight;
      view.antiAlias = options.antiAlias;
      const bool recorded = options.emf.empty() || writeMetafile(*facade, options.emf, options, view, canvas.dc());
      const bool raster = recorded && kind.kind != qvmap::OutputKind::Emf;
      const int failures = raster ? qvmap::renderMap(*facade, canvas.dc(), view) : 0;
      if (!recorded) {
        // writeMetafile has said why
      } else if (kind.kind == qvmap::OutputKind::Emf) {
        if (writeMetafile(*facade, options.output, options, view, canvas.dc())) status = 0;
      } else if (failures < 0) {
        std::fprintf(stderr, "qvmap: cannot make a drawing surface\n");
      } else if (!writePicture(kind.kind, options.output, canvas, options.dpi, &error)) {
        std::fprintf(stderr, "qvmap: cannot write %s: %s\n", options.output.c_str(), error.c_str());
      } else if (failures > 0) {
        std::fprintf(stderr, "qvmap: wrote %s, but %d drawing operations failed\n", options.output.c_str(), failures);
      } else {
        std::printf("qvmap: wrote %s\n", options.output.c_str());
        status = 0;
      }
    }
  }
  DestroyGdiPlus(facade);
  return status;
}
