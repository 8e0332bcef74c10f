// Hatched and patterned areas of the sample map: a marsh by the river, a
// quarry and an orchard in hatches of two colour pairs, farmland and a
// vineyard tiled with a recoloured two-colour pattern, and a strip of
// swatches for the host's eleven fill-pattern numbers.
#pragma once

#include "map_painter.h"

namespace qvmap {

// Draws the areas on the painter's surface through its facade and a
// resource cache. Answers the number of operations that failed.
int drawPatterns(MapPainter& paint);

}  // namespace qvmap
