// A metafile ready to be played or described: its bytes, checked once, and
// what its header says (kind, frame in reference-device pixels, resolution,
// record counts).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "gdiplus/metafile/emf_reader.h"
#include "gdiplus/metafile/image_decode.h"
#include "gdiplustypes.h"

namespace qv::play {

struct MetafileData {
  std::vector<uint8_t> bytes;
  emf::EmfFileHeader header;
  Gdiplus::MetafileType type = Gdiplus::MetafileTypeEmf;
  // The frame in reference-device pixels, whole pixels as the header
  // reports them: the picture's natural bounds.
  Gdiplus::Rect frame;
  double dpiX = 96, dpiY = 96;

  // Pictures decoded from the file's image objects, by where their bytes
  // lie in `bytes`: a picture played again does not decode them again.
  std::shared_ptr<const emf::DecodedImage> cachedImage(const uint8_t* at) const;
  void keepImage(const uint8_t* at, std::shared_ptr<const emf::DecodedImage> image) const;
  bool holds(const uint8_t* p) const { return p >= bytes.data() && p < bytes.data() + bytes.size(); }

 private:
  mutable std::mutex imagesLock_;
  mutable std::map<const uint8_t*, std::shared_ptr<const emf::DecodedImage>> images_;
};

// Takes the bytes of an enhanced metafile: InvalidParameter when they are
// not one, OutOfMemory past the size limit.
Gdiplus::Status loadMetafile(std::vector<uint8_t> bytes, std::shared_ptr<const MetafileData>* out);

// Counts of records by type: GDI types as they are, EMF+ types (0x4001 and
// up) for the records inside EMF+ comments. False when the file is broken
// before its end (the counts so far are kept).
bool countRecords(const MetafileData& data, std::map<uint32_t, uint32_t>* counts);

// The header a caller asks for (GdipGetMetafileHeaderFrom*).
void describe(const MetafileData& data, Gdiplus::MetafileHeader* out);

}  // namespace qv::play
