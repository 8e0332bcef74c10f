// The sample map recorded as an enhanced metafile through the facade's
// BeginMetafile and EndMetafile, as a host exports its map.
#pragma once

#include <string>

#include "exports/qvgdiplus.h"
#include "map_scene.h"

namespace qvmap {

// The metafile kinds by the names qvmap's --emf-type takes (emf, emfplus,
// dual); false for another name.
bool emfTypeFromName(const std::string& name, int* emfType);

struct RecordAnswer {
  bool started = false;  // BeginMetafile answered true
  int failures = 0;      // drawing operations that failed
  int status = 0;        // the last failure status of the surface or metafile, 0 when none
};

// Records every layer of the map into the file at `path`, or into memory
// when `path` is null, as a picture of width x height pixels of
// `referenceDC` drawn through the view. The file is complete when this
// returns.
RecordAnswer recordMap(QVGdiPlus& facade, const char* path, int emfType, HDC referenceDC, int width = kMapWidth,
                       int height = kMapHeight, const MapView& view = MapView());

}  // namespace qvmap
