// Opening faces and reading their design metrics from the sfnt tables.
#include "gdiplus/text/face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace qv::text {

std::mutex& textLock() {
  static std::mutex m;
  return m;
}

namespace {

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

uint16_t clampU16(long v) { return uint16_t(std::clamp<long>(v, 0, 65535)); }

void readMetrics(FT_Face f, Face& out) {
  out.emHeight = clampU16(f->units_per_EM ? f->units_per_EM : 2048);
  long hheaSpacing = f->height;
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
  if (hhea) hheaSpacing = long(hhea->Ascender) - long(hhea->Descender) + long(hhea->Line_Gap);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  long ascent = f->ascender, descent = -long(f->descender);
  if (os2 && os2->version != 0xFFFF) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
    out.strikeoutPosition = os2->yStrikeoutPosition;
    out.strikeoutSize = os2->yStrikeoutSize;
  }
  if (out.strikeoutSize <= 0) {
    out.strikeoutSize = int16_t(std::max<long>(1, out.emHeight / 20));
    out.strikeoutPosition = int16_t(ascent / 3 + out.strikeoutSize / 2);
  }
  out.cellAscent = clampU16(ascent);
  out.cellDescent = clampU16(descent);
  out.lineSpacing = clampU16(std::max(ascent + descent, hheaSpacing));
  out.underlinePosition = f->underline_position;
  out.underlineThickness = f->underline_thickness > 0 ? f->underline_thickness : int16_t(out.emHeight / 20);
  out.bold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  out.italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

}  // namespace

const Face* faceOf(const std::string& file, int index) {
  // Faces are few (one per installed file) and live for the process, so
  // that glyphs and families may hold plain pointers to them. The map is
  // never destroyed either: text drawn from a static destructor still finds
  // its faces.
  static auto& faces = *new std::map<std::pair<std::string, int>, std::unique_ptr<Face>>;
  auto key = std::make_pair(file, index);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second.get();
  FT_Library lib = library();
  FT_Face f = nullptr;
  std::unique_ptr<Face> face;
  if (lib && FT_New_Face(lib, file.c_str(), index, &f) == 0) {
    if (FT_IS_SCALABLE(f)) {
      face = std::make_unique<Face>();
      face->ftFace = f;
      readMetrics(f, *face);
    } else {
      FT_Done_Face(f);
    }
  }
  const Face* result = face.get();
  faces.emplace(std::move(key), std::move(face));
  return result;
}

}  // namespace qv::text
