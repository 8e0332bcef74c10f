// Playing an enhanced metafile onto a Graphics. The player draws through
// the flat drawing calls of the target surface, so its device, clip,
// transforms and modes apply as they do to any drawing; the picture's own
// transform is set on the surface as the world transform (the picture's
// transform, then the frame-to-destination mapping, then the surface's own
// world transform), its clip is combined with the surface's clip, and the
// surface gets its state back when the player ends.
//
// EMF+ pictures (EMF+ only and dual) play their EMF+ records and skip the
// GDI records except after EmfPlusGetDC; EMF-only pictures, and dual ones
// when the GDI picture is asked for, play their GDI records. A record that
// cannot be played is skipped and its status kept in the report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/handle_table.h"
#include "gdiplus/core/failure.h"
#include "gdiplus/geometry/matrix2d.h"
#include "gdiplus/metafile/emf_reader.h"
#include "gdiplus/metafile/metafile_data.h"
#include "gdiplusflat.h"

namespace qv::play {

// Nested pictures (an EMF+ image that is itself a metafile) play at most
// this deep.
constexpr int kMaxDepth = 4;
// Records one draw plays, nested pictures included: a picture that draws
// a picture that draws a picture ... stops there rather than hang.
constexpr uint64_t kMaxPlayedRecords = uint64_t(1) << 20;
// What starting a nested picture takes from that budget (it reads the
// picture's objects again).
constexpr uint64_t kNestedPlayCost = 1024;
// Clip steps kept for rebuilding a clip combined with the surface's clip.
constexpr size_t kMaxClipSteps = 4096;

struct PlayReport {
  uint32_t played = 0;
  uint32_t skipped = 0;
  Gdiplus::Status first = Gdiplus::Ok;  // the first skipped record's status
  uint32_t firstType = 0;
};

// A handle owned by the player: its object is deleted with it.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle h) : h_(h) {}
  ~OwnedHandle() { reset(); }
  OwnedHandle(OwnedHandle&& o) noexcept : h_(o.h_) { o.h_ = 0; }
  OwnedHandle& operator=(OwnedHandle&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.h_;
      o.h_ = 0;
    }
    return *this;
  }
  void reset() {
    if (h_) handles::take(h_);
    h_ = 0;
  }
  Handle get() const { return h_; }
  template <class T>
  T* as() const {
    return reinterpret_cast<T*>(h_);
  }
  explicit operator bool() const { return h_ != 0; }

 private:
  Handle h_ = 0;
};

class Player {
 public:
  // The source rectangle is in reference-device pixels; dest holds the
  // target's world points of its top-left, top-right and bottom-left.
  Player(GpGraphics* target, std::shared_ptr<const MetafileData> data, const Gdiplus::RectF& source,
         const Gdiplus::PointF dest[3], bool gdi, int depth);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Saves the surface's state and takes its clip; a status when the target
  // cannot be drawn on.
  Gdiplus::Status begin();
  // Plays every record of the picture.
  void playAll();
  // One record: an EMF+ record (type 0x4000 and above, its flags and data)
  // or a GDI record (its type and the bytes after its type and size).
  Gdiplus::Status playRecord(uint32_t type, uint32_t flags, const uint8_t* data, size_t n);
  // As playRecord, for a record in the caller's memory (a GDI record's
  // offsets are then taken from a copy with its type and size in front).
  Gdiplus::Status playCopied(uint32_t type, uint32_t flags, const uint8_t* data, size_t n);
  // Puts the surface back as begin() found it.
  void end();

  const PlayReport& report() const { return report_; }
  // Whether the picture's GDI records are played (rather than its EMF+ ones).
  bool playsGdi() const { return gdiPicture_; }
  // Whether a GDI record is drawn at this point of the file.
  bool gdiRecordsLive() const { return gdiPicture_ || afterGetDc_; }
  const MetafileData& data() const { return *data_; }

  // Records found in the file, in file order, with what playAll() does.
  // Calls visit(type, flags, data, size) for each record that would be
  // played; stops when it answers false.
  template <class F>
  void forEachRecord(F&& visit);

  struct Impl;

 private:
  void note(uint32_t type, Gdiplus::Status s);
  // Whether the records this draw may play (shared with the pictures it
  // nests) are used up; the rest of the picture is then skipped.
  bool budgetSpent();
  Gdiplus::Status playPlus(uint16_t type, uint16_t flags, const uint8_t* data, size_t n);
  Gdiplus::Status playGdi(uint32_t type, const uint8_t* data, size_t n);

  std::shared_ptr<const MetafileData> data_;
  std::unique_ptr<Impl> impl_;
  PlayReport report_;
  bool gdiPicture_ = false;
  bool afterGetDc_ = false;
  bool begun_ = false;
  std::vector<uint8_t> copy_;
};

template <class F>
void Player::forEachRecord(F&& visit) {
  emf::EmfReader r;
  if (r.open(data_->bytes.data(), data_->bytes.size()) != Gdiplus::Ok) return;
  emf::EmfRecord rec;
  afterGetDc_ = false;
  while (r.next(&rec)) {
    emf::PlusRecordIterator it;
    if (emf::plusRecords(rec, &it)) {
      if (gdiPicture_) continue;
      emf::PlusRecord p;
      while (it.next(&p)) {
        afterGetDc_ = p.type == emf::plus::kGetDC;
        if (budgetSpent() || !visit(uint32_t(p.type), uint32_t(p.flags), p.data, size_t(p.dataSize))) return;
      }
      if (it.broken()) note(emf::plus::kComment, qv::fail(Gdiplus::InvalidParameter));
      continue;
    }
    if (rec.type == 1) continue;  // the header was read when the picture was loaded
    if (!gdiRecordsLive() && rec.type != 14) continue;
    if (budgetSpent() || !visit(rec.type, 0u, rec.bytes + 8, size_t(rec.size - 8))) return;
  }
  if (r.status() != Gdiplus::Ok) note(0, r.status());
}

// Plays the whole picture (the source rectangle of its frame) onto the
// parallelogram; the report receives what was skipped.
Gdiplus::Status playMetafile(GpGraphics* target, std::shared_ptr<const MetafileData> data, const Gdiplus::RectF& source,
                             const Gdiplus::PointF dest[3], bool gdi, int depth, PlayReport* report);

}  // namespace qv::play
