// One metafile recording: the record writers over their byte sink, the
// kind of file asked for and the frame. The metafile object and the
// recording device share it; the recording is finished (EOF written, header
// patched, file renamed into place) when its device goes, that is when the
// recording Graphics is deleted, or when the metafile goes without ever
// having had one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdiplus/metafile/emf_writer.h"
#include "gdiplus/metafile/emfplus_writer.h"
#include "gdiplustypes.h"

namespace qv {

struct RecordingRequest {
  Gdiplus::EmfType type = Gdiplus::EmfTypeEmfPlusDual;
  // The frame in its unit; none: the frame is what gets drawn.
  bool hasFrame = false;
  Gdiplus::RectF frame;
  Gdiplus::MetafileFrameUnit frameUnit = Gdiplus::MetafileFrameUnitGdi;
  std::u16string description;  // NULs included
  // The reference device: its resolution and size in pixels.
  float dpiX = 96, dpiY = 96;
  int32_t widthPx = 0, heightPx = 0;
  // Empty: in memory.
  std::string path;
};

// 0.01 mm per unit of a frame unit at a resolution (pixels only depend on it).
double hundredthsMmPerFrameUnit(Gdiplus::MetafileFrameUnit unit, double dpi);

class Recording {
 public:
  enum class Phase {
    Open,       // no Graphics yet
    Recording,  // a Graphics draws into it
    Finished,   // complete; the bytes are final
    Handed,     // the bytes went to an HENHMETAFILE
  };

  // Opens the sink (creating the temporary file for a path) and writes the
  // headers. A failure answers its status and leaves no file.
  static Gdiplus::Status open(const RecordingRequest& request, std::unique_ptr<Recording>* out);
  ~Recording();

  Gdiplus::EmfType type() const { return type_; }
  bool writesPlus() const { return type_ != Gdiplus::EmfTypeEmfOnly; }
  bool writesGdi() const { return type_ != Gdiplus::EmfTypeEmfPlusOnly; }
  float dpiX() const { return dpiX_; }
  float dpiY() const { return dpiY_; }
  const emf::ReferenceDevice& device() const { return emf_->header().device; }

  emf::EmfWriter& emf() { return *emf_; }
  emf::EmfPlusWriter* plus() { return plus_.get(); }

  Phase phase() const { return phase_; }
  void beginDrawing() { phase_ = Phase::Recording; }
  // Ends the recording: measures the frame when none was given, writes the
  // end records, patches the header and commits the sink. Later calls
  // answer the first call's status. Failures are the caller's to report.
  Gdiplus::Status finish();
  // Gives the recording up with a status (no file is left).
  void abandon(Gdiplus::Status why) noexcept;
  Gdiplus::Status status() const { return finishStatus_ != Gdiplus::Ok ? finishStatus_ : emf_->status(); }

  // After finish(): the file's bytes (read back from disk for a file).
  Gdiplus::Status bytes(std::vector<uint8_t>* out) const;
  // After finish(): the fixed header fields as written.
  const emf::EmfHeaderInfo& header() const { return emf_->header(); }
  emf::RectL bounds() const { return emf_->bounds(); }
  uint64_t size() const { return size_; }
  uint32_t records() const { return records_; }
  uint32_t handles() const { return handles_; }
  void handOver() { phase_ = Phase::Handed; }

 private:
  Recording() = default;

  Gdiplus::EmfType type_ = Gdiplus::EmfTypeEmfPlusDual;
  bool measureFrame_ = false;
  float dpiX_ = 96, dpiY_ = 96;
  std::string path_;
  emf::MemorySink* memory_ = nullptr;  // owned by the writer
  std::unique_ptr<emf::EmfWriter> emf_;
  std::unique_ptr<emf::EmfPlusWriter> plus_;
  Phase phase_ = Phase::Open;
  Gdiplus::Status finishStatus_ = Gdiplus::Ok;
  uint64_t size_ = 0;
  uint32_t records_ = 0, handles_ = 0;
};

}  // namespace qv
