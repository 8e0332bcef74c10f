// The native object behind GpMetafile: a recording, shared with the device
// of the Graphics that draws into it, or a picture read from a file or an
// HENHMETAFILE. A finished recording keeps its picture once it is played.
#pragma once

#include <memory>

#include "common/object.h"
#include "gdiplus/metafile/metafile_data.h"
#include "gdiplus/metafile/player.h"
#include "gdiplus/metafile/recording.h"
#include "gdiplustypes.h"

namespace qv {

class MetafileObject : public Object {
 public:
  explicit MetafileObject(std::shared_ptr<Recording> r) : Object(Kind::ImageMetafile), recording(std::move(r)) {}
  explicit MetafileObject(std::shared_ptr<const play::MetafileData> p)
      : Object(Kind::ImageMetafile), picture(std::move(p)) {}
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

  std::shared_ptr<Recording> recording;  // null for a picture that was read
  std::shared_ptr<const play::MetafileData> picture;
  // The player of an enumeration in progress (GdipPlayMetafileRecord).
  play::Player* enumerating = nullptr;
  play::PlayReport lastReport;  // what the last draw skipped
};

// The picture of a metafile, ready to play: read, or the bytes of a
// finished recording (one that never had a Graphics is finished now);
// WrongState while it records or after its bytes were handed over.
Gdiplus::Status metafilePicture(MetafileObject& metafile, std::shared_ptr<const play::MetafileData>* out);

// A new Graphics recording into the metafile: ObjectBusy while another one
// records into it, WrongState once the recording has finished.
Gdiplus::Status recordingGraphics(MetafileObject& metafile, GpGraphics** graphics);

}  // namespace qv
