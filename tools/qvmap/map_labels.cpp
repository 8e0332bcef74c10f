/*
 * Letters the map from two tables: one describes the fonts, the other places each text and picks
 * its font by index, colour and effects. The fonts are made once, shared by the labels and deleted
 * after the last one. Labels are drawn in table order, so a later one lies over an earlier one
 * where they overlap. Failures are counted rather than ending the run.
 */
#include "map_labels.h"

#include <cstring>
#include <vector>

#include "map_style.h"

namespace qvmap {

namespace {

constexpr QVColor kHalo = 0xE0FFFFFFu;
constexpr QVColor kShadow = 0x80303030u;
constexpr QVColor kWaterInk = 0xFF2B5F8Au;

// One run of text and its effects, as a host's label style has them.
struct Label {
  int x, y;
  const char* text;
  int angle;
  int font;  // index into the fonts made below
  QVColor color;
  bool halo, shadow, box;
};

// Fields for a LOGFONT; a negative height there asks for a character height rather than a cell
// height.
struct FontStyle {
  LONG height;
  LONG weight;
  BYTE italic;
  const char* face;
};

// Labels refer to these rows by position, so inserting or reordering one means renumbering the
// font column of kLabels.
const FontStyle kFonts[] = {
    {-15, FW_NORMAL, 0, "Arial"},            // 0: area and town names
    {-13, FW_BOLD, 0, "Arial"},              // 1: road name, legend title
    {-17, FW_NORMAL, 1, "Times New Roman"},  // 2: water
    {-18, FW_BOLD, 0, "Arial"},              // 3: district
    {-14, FW_NORMAL, 0, "Qvxyzzy Grotesk"},  // 4: not installed: sans-serif
};

// "Zürich – Ærø ‘café’ €5" in Windows-1252 bytes.
const char kWestern[] =
    "Z\xFCrich \x96 \xC6r\xF8 \x91"
    "caf\xE9\x92 \x80"
    "5";

const Label kLabels[] = {
    {250, 455, "West March", 0, 0, style::kInk, true, false, false},
    {505, 500, "Eastfold", 0, 0, style::kInk, true, false, false},
    {360, 590, "Southmoor", 0, 0, style::kInk, true, false, false},
    {385, 368, "CENTRAL VALE", 0, 3, 0xFF5A3E7Au, true, false, false},
    {292, 336, "Lake Mirren", 0, 2, kWaterInk, false, false, false},
    {60, 120, "Inner Sound", 0, 2, kWaterInk, true, false, false},
    {478, 238, "Tarn Road", 300, 1, 0xFF6A3F14u, true, false, false},
    {782, 592, "Legend", 0, 1, style::kInk, false, false, true},
    {432, 396, "Quarvel", 0, 0, style::kInk, false, true, false},
    {258, 290, "Hollin", 0, 0, style::kInk, false, true, false},
    {310, 680, "Brask", 0, 0, style::kInk, false, true, false},
    {568, 122, "Tarn", 0, 0, style::kInk, false, true, false},
    {630, 614, "Melby", 0, 0, style::kInk, false, true, false},
    {838, 462, "Skerry Isle", 0, 4, style::kInk, true, false, false},
    {28, 702, kWestern, 0, 0, style::kInk, true, false, true},
};

}  // namespace

int drawLabels(MapPainter& paint) {
  QVGdiPlus& facade = paint.facade();
  Gdiplus::Graphics* surface = paint.surface();
  int failures = 0;

  std::vector<Gdiplus::Font*> fonts;
  for (const FontStyle& f : kFonts) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = f.height;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    // The copy stops one short of the array, and the memset above leaves the terminating zero in
    // place.
    std::strncpy(lf.lfFaceName, f.face, LF_FACESIZE - 1);
    Gdiplus::Font* font = nullptr;
    if (!facade.CreateFont(&lf, surface, &font) || font->GetLastStatus() != Gdiplus::Ok) ++failures;
    // Pushed even after a failure, so that later fonts keep their index.
    fonts.push_back(font);
  }

  // Smoothed lettering for this layer only, unless the map is drawn aliased.
  const int textAntiAlias = facade.GetTextAntiAlias(surface);
  facade.SetTextAntiAlias(surface, facade.GetAntiAlias(surface) ? 1 : 0);
  for (const Label& l : kLabels) {
    Gdiplus::Brush* brush = nullptr;
    facade.CreateSolidBrush(&l.color, &brush);
    // Halo, shadow and box settings are the same for every label; only the three flags differ.
    const bool ok = facade.DrawText(l.x, l.y, l.text, -1, l.angle, surface, fonts[size_t(l.font)], brush, l.halo, 2,
                                    kHalo, l.shadow, 3, 3, kShadow, l.box, 4, style::kPaper, 0);
    // A label counts once, even if both its brush and its text fail.
    if (!ok || !brush) ++failures;
    facade.DeleteBrush(&brush);
  }
  // The surface belongs to the caller, so its earlier text mode is put back.
  facade.SetTextAntiAlias(surface, textAntiAlias);

  for (Gdiplus::Font*& font : fonts) facade.DeleteFont(&font);
  return failures;
}

}  // namespace qvmap
