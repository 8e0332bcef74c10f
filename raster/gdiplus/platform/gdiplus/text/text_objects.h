// The native objects behind GpFontFamily, GpFont and GpStringFormat.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "gdiplus/text/family.h"
#include "gdiplustypes.h"

namespace qv {

class FontFamilyObject : public Object {
 public:
  FontFamilyObject(const text::FamilyData* data, bool generic)
      : Object(Kind::FontFamily), data(data), generic(generic) {}
  static bool accepts(Kind k) { return k == Kind::FontFamily; }
  const text::FamilyData* data;  // never null; lives for the process
  bool generic;                  // one of the per-process generic families
};

class FontObject : public Object {
 public:
  FontObject(const text::FamilyData* family, float emSize, int style, Gdiplus::Unit unit)
      : Object(Kind::Font), family(family), emSize(emSize), style(style), unit(unit) {}
  static bool accepts(Kind k) { return k == Kind::Font; }
  const text::FamilyData* family;
  float emSize;
  int style;
  Gdiplus::Unit unit;
};

class StringFormatObject : public Object {
 public:
  StringFormatObject() : Object(Kind::StringFormat) {}
  static bool accepts(Kind k) { return k == Kind::StringFormat; }
  INT flags = 0;
  Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear;
  Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentNear;
  Gdiplus::StringTrimming trimming = Gdiplus::StringTrimmingCharacter;
  uint16_t language = 0;
  bool generic = false;  // a per-process generic format: shared, unchanging
};

}  // namespace qv
