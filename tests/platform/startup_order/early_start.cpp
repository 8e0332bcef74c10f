// A host that starts the platform from a static initializer. Linked before
// the static platform library, this translation unit's initializers run
// before the platform's own would.
#include "early_start.h"

namespace {

EarlyStart gResult = {Gdiplus::GenericError, 0, FALSE, 0};  // constant-initialised

struct StartBeforeMain {
  StartBeforeMain() {
    const Gdiplus::GdiplusStartupInput input;
    gResult.status = GdiplusStartup(&gResult.token, &input, nullptr);
    QVGdipGetStartupState(&gResult.running, &gResult.current, nullptr, nullptr);
  }
};

StartBeforeMain gStart;

}  // namespace

const EarlyStart& earlyStart() { return gResult; }
