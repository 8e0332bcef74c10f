// Every object that the platform hands out behind a handle (Win32 stand-in
// handles and GDI+ native pointers alike) derives from Object and lives in
// the handle table, so that a stale, foreign or garbage handle is answered
// with a failure instead of a crash.
#pragma once

#include <cstdint>

namespace qv {

enum class Kind : uint8_t {
  // Win32 stand-ins
  Win32First,
  Dc = Win32First,
  Bitmap,       // HBITMAP
  Region,       // HRGN
  Module,       // HINSTANCE resource module
  EnhMetafile,  // HENHMETAFILE
  Win32Last = EnhMetafile,
  // GDI+ natives
  GdipFirst,
  Graphics = GdipFirst,
  ImageBitmap,
  ImageMetafile,
  Matrix,
  GdipRegion,
  Path,
  Pen,
  BrushSolid,
  BrushHatch,
  BrushTexture,
  Font,
  FontFamily,
  StringFormat,
  ImageAttributes,
  CachedBitmap,
  GdipLast = CachedBitmap,
};

class Object {
 public:
  explicit Object(Kind kind) : kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Kind kind() const { return kind_; }
  bool isGdip() const { return kind_ >= Kind::GdipFirst && kind_ <= Kind::GdipLast; }

 private:
  Kind kind_;
};

}  // namespace qv
