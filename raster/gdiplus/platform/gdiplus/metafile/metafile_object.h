// The native object behind GpMetafile: a recording, shared with the device
// of the Graphics that draws into it.
#pragma once

#include <memory>

#include "common/object.h"
#include "gdiplustypes.h"
#include "metafile/recording.h"

namespace qv {

class MetafileObject : public Object {
 public:
  explicit MetafileObject(std::shared_ptr<Recording> r) : Object(Kind::ImageMetafile), recording(std::move(r)) {}
  // A recording that never had a Graphics ends with its metafile (a live
  // Graphics keeps its recording until it is deleted itself).
  ~MetafileObject() override {
    if (!recording || recording->phase() != Recording::Phase::Open) return;
    try {
      recording->finish();
    } catch (...) {
      recording->abandon(Gdiplus::OutOfMemory);
    }
  }
  static bool accepts(Kind k) { return k == Kind::ImageMetafile; }

  std::shared_ptr<Recording> recording;
};

// A new Graphics recording into the metafile: ObjectBusy while another one
// records into it, WrongState once the recording has finished.
Gdiplus::Status recordingGraphics(MetafileObject& metafile, GpGraphics** graphics);

}  // namespace qv
