// The scene the reader tests record: drawn through the exported facade on a
// surface, the same calls for the raster picture and for each metafile.
#pragma once

#include "exports/qvgdiplus.h"

namespace qvreaders {

constexpr int kSceneWidth = 320;
constexpr int kSceneHeight = 280;

// The parts a reader may or may not honour; the base shapes (a clip of a
// rectangle and a region among them) are always drawn.
struct SceneParts {
  bool translucent = false;  // a half-transparent ellipse over the shapes
  bool image = false;        // a 16 x 16 bitmap of four colours, drawn 4x
  bool hatch = false;        // a cross-hatched band
  bool text = true;          // "Quarvel 42" in 28-pixel bold sans, and "Tilt" turned 15 degrees
};

// Draws the scene; answers the number of operations that failed.
int drawScene(QVGdiPlus& facade, Gdiplus::Graphics* surface, const SceneParts& parts);

}  // namespace qvreaders
