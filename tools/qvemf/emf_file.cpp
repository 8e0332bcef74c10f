/*
 * Loads a metafile into memory and works on its records, each of which starts with a 32-bit type
 * and a 32-bit size in bytes. Counting and filtering share one walker, which checks a record's
 * size against the buffer before handing it on, so the visitors can rely on the record lying
 * inside. EMF+ records travel inside comment records: counting looks into those comments,
 * filtering drops them.
 */
#include "emf_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qvemf {

namespace {

// Copied with memcpy because the offset need not be aligned for a uint32_t. There is no bounds
// check: the caller must know that four bytes follow `at`.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// An EMR_COMMENT (70) holds its type, size and data size, then the EMF+ identifier at offset 12.
// The size test stands before that last read, so a shorter comment is never read past its end.
bool isPlusComment(const std::vector<uint8_t>& b, size_t at, uint32_t size) {
  return u32(b, at) == 70 && size >= 16 && u32(b, at + 12) == 0x2B464D45;
}

// Calls visit(offset, type, size) for each record whose size fits; false
// when one does not.
template <class F>
bool walk(const std::vector<uint8_t>& b, F&& visit) {
  size_t at = 0;
  // Eight bytes must remain, or the type and size could not be read.
  while (at + 8 <= b.size()) {
    uint32_t type = u32(b, at), size = u32(b, at + 4);
    // A size of 0 would keep the walk on the same record forever, and one that is no multiple of 4
    // would misalign those after it. `at` does not exceed b.size(), so the subtraction cannot
    // wrap.
    if (size < 8 || size % 4 || size > b.size() - at) return false;
    visit(at, type, size);
    at += size;
    // 14 is EMR_EOF; bytes after it are not looked at. Running out of bytes before it counts as a
    // broken file, though the records up to there have been visited.
    if (type == 14) return true;
  }
  return false;
}

}  // namespace

// `error` must not be null, and `out` may hold part of the file when this returns false.
bool readFile(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  out->clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Tested before the chunk is appended, so the buffer never grows past the limit; a file of
    // exactly that size still passes.
    if (out->size() + n > kMaxFileBytes) {
      std::fclose(f);
      *error = path + ": larger than 256 MiB";
      return false;
    }
    out->insert(out->end(), chunk, chunk + n);
  }
  // fread returns 0 both at the end of the file and on an error. Only ferror tells them apart, and
  // it has to be asked before the file is closed.
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) *error = "cannot read " + path;
  return !bad;
}

// Adds to `counts` without clearing it, and keeps what was counted before a break. Both kinds
// share the map: a comment counts once as type 70, and its EMF+ records count under their own
// types.
bool countRecords(const std::vector<uint8_t>& b, std::map<uint32_t, uint32_t>* counts) {
  bool whole = walk(b, [&](size_t at, uint32_t type, uint32_t size) {
    ++(*counts)[type];
    if (!isPlusComment(b, at, size)) return;
    size_t p = at + 16, end = at + size;
    uint32_t data = u32(b, at + 8);
    // The data size includes the 4-byte identifier, so data - 4 bytes of records follow it. It
    // only ever shortens the range: with size 48 and data 32, 28 < 32 gives an end of at + 44 and
    // leaves out the padding. A larger value is ignored in favour of the record's own size.
    if (data >= 4 && data - 4 < size - 16) end = at + 16 + (data - 4);
    while (p + 12 <= end) {
      // An EMF+ record has a 12-byte header with a 16-bit type at offset 0 and its whole size at
      // offset 4.
      uint16_t t = uint16_t(b[p] | b[p + 1] << 8);
      uint32_t s = u32(b, p + 4);
      // A bad inner size ends the count for this comment only; the outer walk goes on and the
      // return value is not affected.
      if (s < 12 || s > end - p) break;
      ++(*counts)[t];
      p += s;
    }
  });
  return whole;
}

std::string recordName(uint32_t type) {
  static const std::map<uint32_t, const char*> names = {
      {1, "EMR_HEADER"},
      {2, "EMR_POLYBEZIER"},
      {3, "EMR_POLYGON"},
      {4, "EMR_POLYLINE"},
      {5, "EMR_POLYBEZIERTO"},
      {6, "EMR_POLYLINETO"},
      {7, "EMR_POLYPOLYLINE"},
      {8, "EMR_POLYPOLYGON"},
      {9, "EMR_SETWINDOWEXTEX"},
      {10, "EMR_SETWINDOWORGEX"},
      {11, "EMR_SETVIEWPORTEXTEX"},
      {12, "EMR_SETVIEWPORTORGEX"},
      {13, "EMR_SETBRUSHORGEX"},
      {14, "EMR_EOF"},
      {15, "EMR_SETPIXELV"},
      {16, "EMR_SETMAPPERFLAGS"},
      {17, "EMR_SETMAPMODE"},
      {18, "EMR_SETBKMODE"},
      {19, "EMR_SETPOLYFILLMODE"},
      {20, "EMR_SETROP2"},
      {21, "EMR_SETSTRETCHBLTMODE"},
      {22, "EMR_SETTEXTALIGN"},
      {23, "EMR_SETCOLORADJUSTMENT"},
      {24, "EMR_SETTEXTCOLOR"},
      {25, "EMR_SETBKCOLOR"},
      {26, "EMR_OFFSETCLIPRGN"},
      {27, "EMR_MOVETOEX"},
      {28, "EMR_SETMETARGN"},
      {29, "EMR_EXCLUDECLIPRECT"},
      {30, "EMR_INTERSECTCLIPRECT"},
      {31, "EMR_SCALEVIEWPORTEXTEX"},
      {32, "EMR_SCALEWINDOWEXTEX"},
      {33, "EMR_SAVEDC"},
      {34, "EMR_RESTOREDC"},
      {35, "EMR_SETWORLDTRANSFORM"},
      {36, "EMR_MODIFYWORLDTRANSFORM"},
      {37, "EMR_SELECTOBJECT"},
      {38, "EMR_CREATEPEN"},
      {39, "EMR_CREATEBRUSHINDIRECT"},
      {40, "EMR_DELETEOBJECT"},
      {41, "EMR_ANGLEARC"},
      {42, "EMR_ELLIPSE"},
      {43, "EMR_RECTANGLE"},
      {44, "EMR_ROUNDRECT"},
      {45, "EMR_ARC"},
      {46, "EMR_CHORD"},
      {47, "EMR_PIE"},
      {48, "EMR_SELECTPALETTE"},
      {49, "EMR_CREATEPALETTE"},
      {52, "EMR_REALIZEPALETTE"},
      {54, "EMR_LINETO"},
      {55, "EMR_ARCTO"},
      {56, "EMR_POLYDRAW"},
      {57, "EMR_SETARCDIRECTION"},
      {58, "EMR_SETMITERLIMIT"},
      {59, "EMR_BEGINPATH"},
      {60, "EMR_ENDPATH"},
      {61, "EMR_CLOSEFIGURE"},
      {62, "EMR_FILLPATH"},
      {63, "EMR_STROKEANDFILLPATH"},
      {64, "EMR_STROKEPATH"},
      {65, "EMR_FLATTENPATH"},
      {66, "EMR_WIDENPATH"},
      {67, "EMR_SELECTCLIPPATH"},
      {68, "EMR_ABORTPATH"},
      {70, "EMR_COMMENT"},
      {71, "EMR_FILLRGN"},
      {72, "EMR_FRAMERGN"},
      {74, "EMR_PAINTRGN"},
      {75, "EMR_EXTSELECTCLIPRGN"},
      {76, "EMR_BITBLT"},
      {77, "EMR_STRETCHBLT"},
      {80, "EMR_SETDIBITSTODEVICE"},
      {81, "EMR_STRETCHDIBITS"},
      {82, "EMR_EXTCREATEFONTINDIRECTW"},
      {83, "EMR_EXTTEXTOUTA"},
      {84, "EMR_EXTTEXTOUTW"},
      {85, "EMR_POLYBEZIER16"},
      {86, "EMR_POLYGON16"},
      {87, "EMR_POLYLINE16"},
      {88, "EMR_POLYBEZIERTO16"},
      {89, "EMR_POLYLINETO16"},
      {90, "EMR_POLYPOLYLINE16"},
      {91, "EMR_POLYPOLYGON16"},
      {92, "EMR_POLYDRAW16"},
      {93, "EMR_CREATEMONOBRUSH"},
      {94, "EMR_CREATEDIBPATTERNBRUSHPT"},
      {95, "EMR_EXTCREATEPEN"},
      {98, "EMR_SETICMMODE"},
      {114, "EMR_ALPHABLEND"},
      {115, "EMR_SETLAYOUT"},
      {120, "EMR_SETTEXTJUSTIFICATION"},
      {0x4001, "EmfPlusHeader"},
      {0x4002, "EmfPlusEndOfFile"},
      {0x4003, "EmfPlusComment"},
      {0x4004, "EmfPlusGetDC"},
      {0x4008, "EmfPlusObject"},
      {0x4009, "EmfPlusClear"},
      {0x400A, "EmfPlusFillRects"},
      {0x400B, "EmfPlusDrawRects"},
      {0x400C, "EmfPlusFillPolygon"},
      {0x400D, "EmfPlusDrawLines"},
      {0x400E, "EmfPlusFillEllipse"},
      {0x400F, "EmfPlusDrawEllipse"},
      {0x4010, "EmfPlusFillPie"},
      {0x4011, "EmfPlusDrawPie"},
      {0x4012, "EmfPlusDrawArc"},
      {0x4013, "EmfPlusFillRegion"},
      {0x4014, "EmfPlusFillPath"},
      {0x4015, "EmfPlusDrawPath"},
      {0x4016, "EmfPlusFillClosedCurve"},
      {0x4017, "EmfPlusDrawClosedCurve"},
      {0x4018, "EmfPlusDrawCurve"},
      {0x4019, "EmfPlusDrawBeziers"},
      {0x401A, "EmfPlusDrawImage"},
      {0x401B, "EmfPlusDrawImagePoints"},
      {0x401C, "EmfPlusDrawString"},
      {0x401D, "EmfPlusSetRenderingOrigin"},
      {0x401E, "EmfPlusSetAntiAliasMode"},
      {0x401F, "EmfPlusSetTextRenderingHint"},
      {0x4020, "EmfPlusSetTextContrast"},
      {0x4021, "EmfPlusSetInterpolationMode"},
      {0x4022, "EmfPlusSetPixelOffsetMode"},
      {0x4023, "EmfPlusSetCompositingMode"},
      {0x4024, "EmfPlusSetCompositingQuality"},
      {0x4025, "EmfPlusSave"},
      {0x4026, "EmfPlusRestore"},
      {0x4027, "EmfPlusBeginContainer"},
      {0x4028, "EmfPlusBeginContainerNoParams"},
      {0x4029, "EmfPlusEndContainer"},
      {0x402A, "EmfPlusSetWorldTransform"},
      {0x402B, "EmfPlusResetWorldTransform"},
      {0x402C, "EmfPlusMultiplyWorldTransform"},
      {0x402D, "EmfPlusTranslateWorldTransform"},
      {0x402E, "EmfPlusScaleWorldTransform"},
      {0x402F, "EmfPlusRotateWorldTransform"},
      {0x4030, "EmfPlusSetPageTransform"},
      {0x4031, "EmfPlusResetClip"},
      {0x4032, "EmfPlusSetClipRect"},
      {0x4033, "EmfPlusSetClipPath"},
      {0x4034, "EmfPlusSetClipRegion"},
      {0x4035, "EmfPlusOffsetClip"},
      {0x4036, "EmfPlusDrawDriverString"},
  };
  // Types missing from the table get a name made from their number: 69 gives "record 0x45".
  auto it = names.find(type);
  if (it != names.end()) return it->second;
  char buf[32];
  std::snprintf(buf, sizeof buf, "record 0x%X", type);
  return buf;
}

// The walk's result is dropped, so a broken file yields its records up to the break. Bytes after
// EMR_EOF are not copied either.
std::vector<uint8_t> withoutPlusRecords(const std::vector<uint8_t>& b) {
  std::vector<uint8_t> out;
  uint32_t records = 0;
  walk(b, [&](size_t at, uint32_t type, uint32_t size) {
    (void)type;
    if (isPlusComment(b, at, size)) return;
    out.insert(out.end(), b.begin() + long(at), b.begin() + long(at + size));
    ++records;
  });
  // 88 bytes is the smallest EMF header, with nBytes at offset 48 and nRecords at 52. Both must
  // describe the shortened file, not the one it was made from; a shorter output is left unpatched.
  if (out.size() >= 88) {
    uint32_t n = uint32_t(out.size());
    std::memcpy(out.data() + 48, &n, 4);
    std::memcpy(out.data() + 52, &records, 4);
  }
  return out;
}

}  // namespace qvemf
