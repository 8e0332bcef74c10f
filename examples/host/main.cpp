// example-host: paints the README's field and prints two of its pixels, one
// inside the field and one outside it.
#include <cinttypes>
#include <cstdio>

#include "paint.h"

int main() {
  const int64_t inside = paintAndRead(90, 70);
  const int64_t outside = paintAndRead(200, 150);
  if (inside < 0 || outside < 0) {
    std::fprintf(stderr, "example-host: drawing failed\n");
    return 1;
  }
  std::printf("inside %06" PRIX64 " outside %06" PRIX64 "\n", inside, outside);
  return 0;
}
