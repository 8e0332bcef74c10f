// Shared by the EMF+ record player and its object reader.
#pragma once

#include <vector>

#include "gdiplus/metafile/player_impl.h"

namespace qv::play {

// Points of a drawing record or path: floats, 16-bit integers (flag
// 0x4000) or relative (0x0800); false when they do not fit.
bool readPlusPoints(emf::Cursor& c, uint32_t count, uint16_t flags, std::vector<Gdiplus::PointF>* out);
bool readPlusRect(emf::Cursor& c, bool compressed, Gdiplus::RectF* r);

// Dashes a pen: a preset line style (1 to 4), or custom dashes (style 5)
// in pen widths, from the offset.
Gdiplus::Status dashPen(GpPen* pen, int32_t lineStyle, const std::vector<float>& dashes, float offset);

// An EmfPlusObject's whole bytes into the slot its flags name.
Gdiplus::Status definePlusObject(Player::Impl& m, uint16_t flags, const uint8_t* data, size_t n);

}  // namespace qv::play
