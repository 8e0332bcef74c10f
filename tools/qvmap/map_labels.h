// The map's lettering: area names with halos, a road name along the
// motorway, a boxed legend title, shadowed town names, an italic water name,
// a bold district name, a label whose family is not installed, and Western
// European characters given in the ANSI code page.
#pragma once

#include "map_painter.h"

namespace qvmap {

// Draws the labels through the facade's fonts and text operation; answers
// the number of operations that failed.
int drawLabels(MapPainter& paint);

}  // namespace qvmap
