// Raster imagery of the sample map: point symbols from resource bitmaps,
// a translucent weather raster, and a panned layer with the ferry route.
#pragma once

#include "map_painter.h"

namespace qvmap {

// Draws the imagery on the painter's surface through its facade. Answers
// the number of operations that failed.
int drawImagery(MapPainter& paint);

}  // namespace qvmap
