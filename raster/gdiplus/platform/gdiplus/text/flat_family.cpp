// Flat API: font families. The generic families are made once per process
// (again after a restart of the platform) and survive a delete call, which
// answers Ok and leaves them live, because every wrapper of one deletes it.
#include <atomic>
#include <mutex>
#include <string>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/text/text_objects.h"

using namespace qv;
using namespace qv::gdip;
using namespace Gdiplus;

namespace {

// Answers the calls that create, clone, delete and query font family handles. Behind a handle is a
// small object with a plain pointer to resolved family data, which is shared and lives for the
// process, so cloning copies no metrics. familyOf gives null for a handle that lookup does not
// accept, and its callers turn that into InvalidParameter. The generic calls share one routine
// that keeps their handles, and the metric calls share one template that picks the face for a
// style.
const text::FamilyData* familyOf(const void* h) {
  FontFamilyObject* f = lookup<FontFamilyObject>(h);
  return f ? f->data : nullptr;
}

GpStatus genericFamily(text::Generic which, GpFontFamily** out) {
  return guarded([&]() -> GpStatus {
    if (!out) return qv::fail(InvalidParameter);
    static std::mutex m;
    static Handle made[3] = {0, 0, 0};
    std::lock_guard<std::mutex> lock(m);
    Handle& h = made[int(which)];
    // A slot that is still 0 and a handle that died with a platform restart both fail this lookup,
    // so one test covers first use and remaking. The mutex is held across test and publish, so two
    // threads cannot make two objects for one slot; textLock() is taken inside it, never the other
    // way round here.
    if (!lookup<FontFamilyObject>(reinterpret_cast<void*>(h))) {
      const text::FamilyData* data = text::genericFamily(which);
      if (!data) return qv::fail(FontFamilyNotFound);
      GpFontFamily* family = nullptr;
      GpStatus s = publish(std::make_unique<FontFamilyObject>(data, true), &family);
      if (s != Ok) return s;
      // Stored only after publish succeeds: a failure leaves the slot as it was, and the next call
      // tries again.
      h = reinterpret_cast<Handle>(family);
    }
    *out = reinterpret_cast<GpFontFamily*>(h);
    return Ok;
  });
}

// A metric of the face that the family uses for the style.
template <class F>
GpStatus metric(const GpFontFamily* family, INT style, UINT16* out, F&& get) {
  return guarded([&]() -> GpStatus {
    const text::FamilyData* d = familyOf(family);
    // Styles are the four bits bold 1, italic 2, underline 4 and strikeout 8, hence 0 to 15.
    // forStyle keeps the low two, so 13 (bold, underline, strikeout) reads the bold entry, 13 & 3
    // = 1. That entry has a face even when the bold is synthesised, because it then holds the
    // regular one.
    if (!d || !out || style < 0 || style > 15) return qv::fail(InvalidParameter);
    *out = get(*d->forStyle(style).face);
    return Ok;
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateFontFamilyFromName(GDIPCONST WCHAR* name, GpFontCollection* fontCollection,
                                                 GpFontFamily** fontFamily) {
  return guarded([&]() -> GpStatus {
    if (!name || !fontFamily) return qv::fail(InvalidParameter);
    // Only the installed fonts are known; private collections are not made.
    if (fontCollection) return qv::fail(NotImplemented);
    // No installed family has a name this long; reading stops there.
    constexpr size_t kLongestName = 256;
    std::u16string n;
    for (size_t i = 0; name[i] != 0; ++i) {
      // A name of exactly 256 units still passes; the 257th unit, if not the terminator, ends the
      // call.
      if (i == kLongestName) return qv::fail(FontFamilyNotFound);
      n.push_back(char16_t(name[i]));
    }
    // The family found may be a substitute with another name, and GdipGetFamilyName then reports
    // the installed one. An empty name finds nothing.
    const text::FamilyData* data = text::findFamily(n);
    if (!data) return qv::fail(FontFamilyNotFound);
    return publish(std::make_unique<FontFamilyObject>(data, false), fontFamily);
  });
}

GpStatus WINGDIPAPI GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily) {
  return genericFamily(text::Generic::SansSerif, nativeFamily);
}
GpStatus WINGDIPAPI GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily) {
  return genericFamily(text::Generic::Serif, nativeFamily);
}
GpStatus WINGDIPAPI GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily) {
  return genericFamily(text::Generic::Monospace, nativeFamily);
}

GpStatus WINGDIPAPI GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily) {
  return guarded([&]() -> GpStatus {
    const text::FamilyData* d = familyOf(fontFamily);
    if (!d || !clonedFontFamily) return qv::fail(InvalidParameter);
    // The clone is an ordinary object even when its source is generic, so deleting it really
    // removes it.
    return publish(std::make_unique<FontFamilyObject>(d, false), clonedFontFamily);
  });
}

GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* fontFamily) {
  return guarded([&]() -> GpStatus {
    FontFamilyObject* f = lookup<FontFamilyObject>(fontFamily);
    if (!f) return qv::fail(InvalidParameter);
    if (!f->generic) handles::take(reinterpret_cast<Handle>(fontFamily));
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetFamilyName(GDIPCONST GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID language) {
  (void)language;
  return guarded([&]() -> GpStatus {
    const text::FamilyData* d = familyOf(family);
    if (!d || !name) return qv::fail(InvalidParameter);
    // At most LF_FACESIZE - 1 = 31 units are copied, which leaves room for the terminator: a
    // 40-unit name is cut to 31.
    size_t n = d->name.size() < LF_FACESIZE - 1 ? d->name.size() : LF_FACESIZE - 1;
    for (size_t i = 0; i < n; ++i) name[i] = WCHAR(d->name[i]);
    name[n] = 0;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipIsStyleAvailable(GDIPCONST GpFontFamily* family, INT style, BOOL* isStyleAvailable) {
  return guarded([&]() -> GpStatus {
    if (!familyOf(family) || !isStyleAvailable || style < 0 || style > 15) return qv::fail(InvalidParameter);
    // Every style is available: a face the family lacks is synthesised.
    *isStyleAvailable = TRUE;
    return Ok;
  });
}

// Metrics are in the face's design units and mean something only relative to the em height: line
// spacing 2560 with em height 2048 makes a 16-unit font 20 units high.
GpStatus WINGDIPAPI GdipGetEmHeight(GDIPCONST GpFontFamily* family, INT style, UINT16* EmHeight) {
  return metric(family, style, EmHeight, [](const text::Face& f) { return f.emHeight; });
}
GpStatus WINGDIPAPI GdipGetCellAscent(GDIPCONST GpFontFamily* family, INT style, UINT16* CellAscent) {
  return metric(family, style, CellAscent, [](const text::Face& f) { return f.cellAscent; });
}
GpStatus WINGDIPAPI GdipGetCellDescent(GDIPCONST GpFontFamily* family, INT style, UINT16* CellDescent) {
  return metric(family, style, CellDescent, [](const text::Face& f) { return f.cellDescent; });
}
GpStatus WINGDIPAPI GdipGetLineSpacing(GDIPCONST GpFontFamily* family, INT style, UINT16* LineSpacing) {
  return metric(family, style, LineSpacing, [](const text::Face& f) { return f.lineSpacing; });
}

}  // extern "C"
