// DeleteObject: the one way bitmaps and regions go. Anything else (DCs,
// modules, platform objects, stale or garbage handles) is refused.
#include "common/handle_table.h"
#include "win32/bitmap_object.h"
#include "win32/region_object.h"

extern "C" {

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  const qv::Object* o = qv::handles::find(reinterpret_cast<qv::Handle>(ho));
  if (!o) return FALSE;
  if (o->kind() == qv::Kind::Bitmap) {
    // A bitmap selected into a DC stays until it is selected out.
    if (static_cast<const qv::win32::Bitmap*>(o)->selectedInto) return FALSE;
  } else if (o->kind() != qv::Kind::Region) {
    return FALSE;
  }
  return qv::handles::take(reinterpret_cast<qv::Handle>(ho)) ? TRUE : FALSE;
}

}  // extern "C"
