// The example host's drawing: one red field on a 256 x 256 memory DC.
#pragma once

#include <cstdint>

// Paints through a facade and answers the pixel at (x, y) as 0xRRGGBB, or
// -1 when a step failed.
int64_t paintAndRead(int x, int y);
