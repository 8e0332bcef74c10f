// EMF+ object bodies (the bytes inside EmfPlusObject records) from the plain
// descriptions of emf_inputs.h. Each function appends one whole object,
// padded to 4 bytes, and answers false, having appended nothing, when the
// description cannot be serialised.
#pragma once

#include "gdiplus/metafile/byte_writer.h"
#include "gdiplus/metafile/emf_inputs.h"

namespace qv::emf {

enum class PlusObjectType : uint8_t {
  Brush = 1,
  Pen = 2,
  Path = 3,
  Region = 4,
  Image = 5,
  Font = 6,
  StringFormat = 7,
  ImageAttributes = 8,
};

constexpr uint32_t kPlusVersion = 0xDBC01002;

bool validPath(const PathView& path);

bool serializeBrush(ByteWriter& w, const BrushDesc& brush, ImageEncoding enc);
bool serializePen(ByteWriter& w, const PenDesc& pen, ImageEncoding enc);
bool serializePath(ByteWriter& w, const PathView& path);
bool serializeRegion(ByteWriter& w, const RegionNode* nodes, size_t count);
bool serializeImage(ByteWriter& w, const ImageView& image, ImageEncoding enc);
bool serializeFont(ByteWriter& w, const FontDesc& font);
bool serializeStringFormat(ByteWriter& w, const StringFormatDesc& format);
bool serializeImageAttributes(ByteWriter& w, const ImageAttributesDesc& attributes);

}  // namespace qv::emf
