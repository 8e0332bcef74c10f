#include "map_metafile.h"

namespace qvmap {

bool emfTypeFromName(const std::string& name, int* emfType) {
  struct Entry {
    const char* name;
    Gdiplus::EmfType type;
  };
  static const Entry kTypes[] = {{"emf", Gdiplus::EmfTypeEmfOnly},
                                 {"emfplus", Gdiplus::EmfTypeEmfPlusOnly},
                                 {"dual", Gdiplus::EmfTypeEmfPlusDual}};
  for (const Entry& e : kTypes)
    if (name == e.name) {
      *emfType = e.type;
      return true;
    }
  return false;
}

RecordAnswer recordMap(QVGdiPlus& facade, const char* path, int emfType, HDC referenceDC, int width, int height,
                       const MapView& view) {
  // The picture's coordinates are the DC's pixels: the frame is the picture
  // in reference pixels and the picture rectangle starts at the origin.
  const Gdiplus::Rect frame(0, 0, width, height);
  const Gdiplus::Rect picture(0, 0, width - 1, height - 1);
  Gdiplus::Graphics* surface = nullptr;
  Gdiplus::Metafile* metafile = nullptr;
  int32_t reserved = 0;
  RecordAnswer answer;
  answer.started =
      facade.BeginMetafile(path, emfType, &frame, &picture, 0, nullptr, referenceDC, &surface, &metafile, &reserved);
  if (answer.started) {
    applyView(facade, surface, view);
    answer.failures = drawMapLayers(facade, surface);
  }
  // A failure anywhere on the way (the recording's start included) stays in
  // the surface's or the metafile's last status.
  if (surface) answer.status = surface->GetLastStatus();
  if (answer.status == Gdiplus::Ok && metafile) answer.status = metafile->GetLastStatus();
  facade.EndMetafile(&surface, &metafile, &reserved);
  return answer;
}

}  // namespace qvmap
