// Font faces: one FreeType face per font file, opened once per process and
// kept for its life, with the design metrics the platform reports. FreeType
// and fontconfig are used under one process-wide lock (textLock), so that
// concurrent surfaces may resolve families and load glyphs safely.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace qv::text {

std::mutex& textLock();

struct Face {
  void* ftFace = nullptr;  // FT_Face, touched only under textLock()
  uint16_t emHeight = 2048;
  uint16_t cellAscent = 0;        // usWinAscent
  uint16_t cellDescent = 0;       // usWinDescent
  uint16_t lineSpacing = 0;       // max(win sum, hhea ascender - descender + line gap)
  int16_t underlinePosition = 0;  // centre of the stroke, above the baseline (negative: below)
  int16_t underlineThickness = 0;
  int16_t strikeoutPosition = 0;  // top of the stroke, above the baseline
  int16_t strikeoutSize = 0;
  bool bold = false;  // the face's own style
  bool italic = false;
};

// The face of a font file (opened on first use), or null when FreeType
// cannot read it. Call under textLock().
const Face* faceOf(const std::string& file, int index);

}  // namespace qv::text
