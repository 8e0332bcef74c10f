// Flat API: string formats. The two generic formats are made once per
// process (again after a restart of the platform) and shared: callers take
// them on every text call without deleting them, so they must not be new
// objects each time. They cannot be changed (a caller clones one to change
// it), and a delete call answers Ok and leaves them alive.
#include <mutex>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/text/text_objects.h"

using namespace qv;
using namespace qv::gdip;
using namespace Gdiplus;

namespace {

// Creates, clones, deletes, reads and changes string format handles. Creation and the flags setter
// accept only bits in this mask. Readers and the clone call go through withFormat, which accepts
// any live format, while setters go through withOwnFormat, which also turns away the shared
// generic ones. Both wrappers resolve the handle first and hand the object to a small body that
// checks the remaining arguments before it writes anything. The generic formats come from
// genericFormat, which keeps their handles under its own mutex.
constexpr INT kKnownFlags =
    StringFormatFlagsDirectionRightToLeft | StringFormatFlagsDirectionVertical | StringFormatFlagsNoFitBlackBox |
    StringFormatFlagsDisplayFormatControl | StringFormatFlagsNoFontFallback | StringFormatFlagsMeasureTrailingSpaces |
    StringFormatFlagsNoWrap | StringFormatFlagsLineLimit | StringFormatFlagsNoClip | INT(0x80000000u);

// The parameter is a plain INT because a caller of the flat API can pass a number outside the
// enumeration; Near, Center and Far are 0, 1 and 2.
bool isAlignment(INT a) { return a >= StringAlignmentNear && a <= StringAlignmentFar; }

GpStatus makeFormat(INT flags, StringTrimming trimming, GpStringFormat** out) {
  // One unknown bit refuses the whole call rather than being dropped: 0x1008 is NoWrap (0x1000)
  // plus 8, and 8 is outside the mask. Checking out here also lets GdipCreateStringFormat
  // dereference it after Ok.
  if (!out || (flags & ~kKnownFlags) != 0) return qv::fail(InvalidParameter);
  auto f = std::make_unique<StringFormatObject>();
  f->flags = flags;
  f->trimming = trimming;
  return publish(std::move(f), out);
}

GpStatus genericFormat(int which, GpStringFormat** out) {
  if (!out) return qv::fail(InvalidParameter);
  static std::mutex m;
  static Handle made[2] = {0, 0};
  std::lock_guard<std::mutex> lock(m);
  Handle& h = made[which];
  // Fails for a slot never filled and for a handle from before a platform restart; either way the
  // format is made anew under the lock, so concurrent callers get the same one.
  if (!lookup<StringFormatObject>(reinterpret_cast<void*>(h))) {
    auto f = std::make_unique<StringFormatObject>();
    // Slot 1 is the typographic format; slot 0 keeps the defaults of StringFormatObject.
    if (which == 1) {
      f->flags = StringFormatFlagsLineLimit | StringFormatFlagsNoClip | StringFormatFlagsNoFitBlackBox;
      f->trimming = StringTrimmingNone;
    }
    // Set before publish, so the object is never reachable by handle without the mark that
    // protects it from setters and deletion.
    f->generic = true;
    GpStringFormat* format = nullptr;
    GpStatus s = publish(std::move(f), &format);
    if (s != Ok) return s;
    h = reinterpret_cast<Handle>(format);
  }
  *out = reinterpret_cast<GpStringFormat*>(h);
  return Ok;
}

template <class F>
GpStatus withFormat(const void* h, F&& body) {
  // The body runs inside guarded as well, so allocations made there, as in the clone call, are
  // covered by it.
  return guarded([&]() -> GpStatus {
    StringFormatObject* f = lookup<StringFormatObject>(h);
    return f ? body(*f) : qv::fail(InvalidParameter);
  });
}

// A format that may be changed: not one of the shared generic ones.
template <class F>
GpStatus withOwnFormat(const void* h, F&& body) {
  return guarded([&]() -> GpStatus {
    StringFormatObject* f = lookup<StringFormatObject>(h);
    // An unknown handle and a generic format give the same InvalidParameter, and in both cases the
    // body does not run.
    return f && !f->generic ? body(*f) : qv::fail(InvalidParameter);
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format) {
  return guarded([&]() -> GpStatus {
    GpStatus s = makeFormat(formatAttributes, StringTrimmingCharacter, format);
    // The language is filled in through the new handle, since makeFormat has already given the
    // object away to publish.
    if (s == Ok) lookup<StringFormatObject>(*format)->language = language;
    return s;
  });
}

GpStatus WINGDIPAPI GdipStringFormatGetGenericDefault(GpStringFormat** format) {
  return guarded([&] { return genericFormat(0, format); });
}

GpStatus WINGDIPAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  return guarded([&] { return genericFormat(1, format); });
}

GpStatus WINGDIPAPI GdipDeleteStringFormat(GpStringFormat* format) {
  return guarded([&]() -> GpStatus {
    StringFormatObject* f = lookup<StringFormatObject>(format);
    if (!f) return qv::fail(InvalidParameter);
    // The mark belongs to the object, not to its settings, so a clone of a generic format is taken
    // here like any other.
    if (!f->generic) handles::take(reinterpret_cast<Handle>(format));
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipCloneStringFormat(GDIPCONST GpStringFormat* format, GpStringFormat** newFormat) {
  return withFormat(format, [&](StringFormatObject& f) -> GpStatus {
    if (!newFormat) return qv::fail(InvalidParameter);
    // The generic mark is deliberately not among the copied fields: leaving it out is what makes
    // the clone changeable and deletable. A field added to StringFormatObject has to be copied
    // here too, or clones lose it.
    auto c = std::make_unique<StringFormatObject>();
    c->flags = f.flags;
    c->align = f.align;
    c->lineAlign = f.lineAlign;
    c->trimming = f.trimming;
    c->language = f.language;
    return publish(std::move(c), newFormat);
  });
}

GpStatus WINGDIPAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  return withOwnFormat(format, [&](StringFormatObject& f) -> GpStatus {
    if (!isAlignment(align)) return qv::fail(InvalidParameter);
    f.align = align;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetStringFormatAlign(GDIPCONST GpStringFormat* format, StringAlignment* align) {
  return withFormat(format, [&](StringFormatObject& f) -> GpStatus {
    if (!align) return qv::fail(InvalidParameter);
    *align = f.align;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  return withOwnFormat(format, [&](StringFormatObject& f) -> GpStatus {
    if (!isAlignment(align)) return qv::fail(InvalidParameter);
    // Independent of align: this places the lines within the layout rectangle, align places the
    // text within its line.
    f.lineAlign = align;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetStringFormatLineAlign(GDIPCONST GpStringFormat* format, StringAlignment* align) {
  return withFormat(format, [&](StringFormatObject& f) -> GpStatus {
    if (!align) return qv::fail(InvalidParameter);
    *align = f.lineAlign;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  return withOwnFormat(format, [&](StringFormatObject& f) -> GpStatus {
    if ((flags & ~kKnownFlags) != 0) return qv::fail(InvalidParameter);
    // Replaces the whole set and does not add to it. On a clone of the typographic format
    // (0x6004), passing NoWrap alone leaves 0x1000; keeping the others takes 0x7004.
    f.flags = flags;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetStringFormatFlags(GDIPCONST GpStringFormat* format, INT* flags) {
  return withFormat(format, [&](StringFormatObject& f) -> GpStatus {
    // The handle has been checked by now, so a null result pointer is reported only for a live
    // format, with the same status.
    if (!flags) return qv::fail(InvalidParameter);
    *flags = f.flags;
    return Ok;
  });
}

}  // extern "C"
