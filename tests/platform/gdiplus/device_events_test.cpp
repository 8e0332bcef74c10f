// What a device behind a Graphics hears besides drawing: clip steps in the
// terms they were given (with the transform of that moment), saved and
// restored states, transform and mode changes, and text as text with its
// font, format, brush and hint. A listening device notes all of that and
// draws through the raster device, so its pictures must be the plain
// raster surface's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/handle_table.h"
#include "gdiplus/device/devices.h"
#include "gdiplus/device/graphics_object.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/text/text_objects.h"
#include "text_test_support.h"
#include "win32/win32_internal.h"

using namespace Gdiplus;

namespace {

// One record per callback, holding copies of the settings at that moment, because the surface's
// settings go on changing after the call. The callback kind decides which other fields count:
// change goes with State, token with Save and Restore, text to layout with Text, antialias with
// Fill; elsewhere they keep their defaults.
struct Heard {
  enum What { State, Clip, Save, Restore, Text, Fill } what = State;
  qv::StateChange change = qv::StateChange::WorldTransform;
  GraphicsState token = 0;
  qv::Matrix2D world;       // the settings' world transform when heard
  qv::ClipSteps clip;       // the clip steps when heard
  qv::DeviceRegion pixels;  // the clip pixels when heard
  std::u16string text;
  // These three pointers are borrowed and are compared by address only, to show that the device
  // was handed the caller's own objects.
  const qv::FontObject* font = nullptr;
  const qv::StringFormatObject* format = nullptr;
  const qv::BrushObject* brush = nullptr;
  RectF layout;
  TextRenderingHint hint = TextRenderingHint(-1);
  SmoothingMode surfaceSmoothing = SmoothingModeInvalid;
  bool antialias = false;  // of a fill
};

// Notes what it hears and draws through the raster device over `pixels`.
class ListeningDevice : public qv::Device {
 public:
  // The list is borrowed and has to outlive the device. The inner raster device writes straight
  // into the given pixels, so whatever is forwarded to it lands in the listened canvas.
  ListeningDevice(std::vector<Heard>* heard, const qv::PixelView& pixels)
      : heard_(heard), inner_(qv::makeDevice(qv::PixelTarget{pixels, PixelFormat32bppRGB})) {}
  // Read at the end of each state callback, so a test can change it midway and make later state
  // changes fail.
  Status stateAnswer = Ok;  // what state changes answer

 private:
  // Appends a record filled with the common settings and returns it for the caller to complete.
  // The reference points into the vector, so the next note() may invalidate it; finish with it
  // before doing anything that can be heard in turn.
  Heard& note(Heard::What w, const qv::GraphicsSettings& s) {
    heard_->emplace_back();
    Heard& h = heard_->back();
    h.what = w;
    h.world = s.world;
    h.clip = s.clipSteps;
    h.pixels = s.clip;
    h.hint = s.textRenderingHint;
    h.surfaceSmoothing = s.smoothingMode;
    return h;
  }
  // The change is recorded before the answer is given, so a change answered with an error still
  // appears in the list.
  Status onStateChanged(qv::StateChange c, const qv::GraphicsSettings& s) override {
    note(Heard::State, s).change = c;
    return stateAnswer;
  }
  Status onClipChanged(const qv::GraphicsSettings& s) override {
    note(Heard::Clip, s);
    return Ok;
  }
  Status onSaved(GraphicsState t, const qv::GraphicsSettings& s) override {
    note(Heard::Save, s).token = t;
    return Ok;
  }
  Status onRestored(GraphicsState t, const qv::GraphicsSettings& s) override {
    note(Heard::Restore, s).token = t;
    return Ok;
  }
  // Leaves a Text record followed by the fills it causes: drawTextAsOutlines comes back through
  // this device's fill callbacks, which call note() again. All fields of h must therefore be set
  // before that call, as the vector may move its records.
  Status onDrawText(const qv::TextDraw& t, const qv::BrushObject& b, const qv::DrawContext& ctx) override {
    Heard& h = note(Heard::Text, ctx.settings);
    // The length comes from units, not from a search for a terminator, so the recorded text shows
    // exactly how much of the string the device was given.
    h.text.assign(reinterpret_cast<const char16_t*>(t.string), size_t(t.units));
    h.font = &t.font;
    h.format = &t.format;
    h.brush = &b;
    h.layout = t.layout;
    return drawTextAsOutlines(t, b, ctx);  // filled below
  }
  // Clears, strokes and images are forwarded without a record, so a test that counts entries in
  // the list does not see them.
  Status onClear(ARGB c, const qv::GraphicsSettings& s) override { return inner_->clear(c, s); }
  Status onFillPath(const qv::PathData& p, const qv::BrushObject& b, const qv::DrawContext& ctx) override {
    // The smoothing in force for this fill comes from the context and may differ from the
    // smoothing mode in the settings, as it does for text. The record keeps both, so that a test
    // can tell them apart.
    note(Heard::Fill, ctx.settings).antialias = ctx.antialias();
    return inner_->fillPath(p, b, ctx);
  }
  Status onFillRun(const qv::OutlineRun& r, const qv::PathData& p, const qv::BrushObject& b,
                   const qv::DrawContext& ctx) override {
    note(Heard::Fill, ctx.settings).antialias = ctx.antialias();
    return inner_->fillRun(r, p, b, ctx);
  }
  Status onStrokePath(const qv::PathData& p, const qv::PenObject& pen, const qv::DrawContext& ctx) override {
    return inner_->strokePath(p, pen, ctx);
  }
  Status onStrokeRun(const qv::OutlineRun& r, const qv::PathData& p, const qv::PenObject& pen,
                     const qv::DrawContext& ctx) override {
    return inner_->strokeRun(r, p, pen, ctx);
  }
  Status onFillRects(const RectF* r, int n, const qv::BrushObject& b, const qv::DrawContext& ctx) override {
    note(Heard::Fill, ctx.settings).antialias = ctx.antialias();
    return inner_->fillRects(r, n, b, ctx);
  }
  Status onDrawImage(const qv::ImageSource& src, const qv::ImagePlacement& at, const qv::DrawContext& ctx) override {
    return inner_->drawImage(src, at, ctx);
  }
  // No DC of its own, as a recording has none.

  std::vector<Heard>* heard_;
  // Owned here and destroyed with the device; it does the actual drawing for each forwarded call.
  std::unique_ptr<qv::Device> inner_;
};

// Two regions hold the same pixels exactly when their exclusive or is empty: one pixel held by
// only one of them would remain. Infinite regions are settled first, and the combining is done on
// a copy because combine changes its object in place.
bool samePixels(const qv::DeviceRegion& a, const qv::DeviceRegion& b) {
  if (a.isInfinite() || b.isInfinite()) return a.isInfinite() == b.isInfinite();
  qv::DeviceRegion x = a;
  x.combine(b, CombineModeXor);
  return x.isEmpty();
}

// Compares without a tolerance: the matrices are expected to be carried along unchanged, so even a
// rounding difference counts as a mismatch.
bool sameMatrix(const qv::Matrix2D& a, const qv::Matrix2D& b) {
  return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 && a.dx == b.dx && a.dy == b.dy;
}

// Sets up a second Graphics, drawn through a ListeningDevice, beside the plain one of the base
// fixture. The handle table owns the GraphicsObject, which owns the device; device_ and object_
// are borrowed and hold good until TearDown deletes the handle.
class DeviceEventsTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // Pictures are later compared whole, background included, so the canvas must start from a
    // known colour.
    listenedCanvas_.fill(0xFFFFFFFFu);
    qv::PixelView view;
    ASSERT_TRUE(qv::win32::dcPixels(listenedCanvas_.dc(), &view));
    auto device = std::make_unique<ListeningDevice>(&heard_, view);
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards; the same
    // goes for object_ below.
    device_ = device.get();
    auto obj = std::make_unique<qv::GraphicsObject>(std::move(device), 96, 96, nullptr);
    object_ = obj.get();
    listened_ = reinterpret_cast<GpGraphics*>(qv::handles::add(std::move(obj)));
    // Makes a page unit one pixel, so the numbers in the tests can be read as pixels until a
    // transform is set. The call is itself heard as a state change, which is why the list is
    // cleared after it.
    ASSERT_EQ(GdipSetPageUnit(listened_, UnitPixel), Ok);
    heard_.clear();
  }
  void TearDown() override {
    // The surface goes first, while the canvas and the list its device points to, both members of
    // this fixture, still exist.
    GdipDeleteGraphics(listened_);
    TextTest::TearDown();
  }
  // The world-to-device matrix of the listened surface now.
  qv::Matrix2D worldToDevice() const { return object_->worldToDevice(); }
  // Returns copies in the order heard, so they stay valid when the list is cleared or grows.
  std::vector<Heard> heardOf(Heard::What w) const {
    std::vector<Heard> out;
    for (const Heard& h : heard_)
      if (h.what == w) out.push_back(h);
    return out;
  }

  qvtest::DibCanvas listenedCanvas_{kWidth, kHeight};
  std::vector<Heard> heard_;
  ListeningDevice* device_ = nullptr;
  qv::GraphicsObject* object_ = nullptr;
  GpGraphics* listened_ = nullptr;
};

// Sets four clips under changing transforms, then walks the chain of steps from the newest back to
// the first, checking that each kept its own input and the matrix of its moment.
TEST_F(DeviceEventsTest, ClipStepsKeepTheirWorldShapeAndMatrix) {
  ASSERT_EQ(GdipScaleWorldTransform(listened_, 2, 3, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(listened_, 4, 1, MatrixOrderAppend), Ok);
  const qv::Matrix2D underRect = worldToDevice();
  // With scale 2, 3 and then offset 4, 1 the corner 1.5, 2 lands on 7, 7 and the size 10 x 5
  // becomes 20 x 15 pixels. The step must still hold the numbers as given here.
  ASSERT_EQ(GdipSetClipRect(listened_, 1.5f, 2, 10, 5, CombineModeReplace), Ok);

  // Turning the surface after the first clip makes the two matrices differ, so a step that looked
  // up the current transform instead of keeping its own would be caught.
  ASSERT_EQ(GdipRotateWorldTransform(listened_, 30, MatrixOrderPrepend), Ok);
  const qv::Matrix2D underPath = worldToDevice();
  GpPath* triangle = path();
  const PointF corners[] = {PointF(0, 0), PointF(12, 1), PointF(3, 9)};
  ASSERT_EQ(GdipAddPathPolygon(triangle, corners, 3), Ok);
  ASSERT_EQ(GdipSetClipPath(listened_, triangle, CombineModeIntersect), Ok);

  HRGN gdi = CreateRectRgn(40, 2, 50, 9);
  ASSERT_EQ(GdipSetClipHrgn(listened_, gdi, CombineModeUnion), Ok);
  // The region is deleted before the step is examined, so the step has to hold the pixels itself.
  DeleteObject(gdi);
  ASSERT_EQ(GdipTranslateClip(listened_, 1, 2), Ok);

  const std::vector<Heard> clips = heardOf(Heard::Clip);
  // The transform calls in between are heard as State, so four clip calls give exactly four Clip
  // records and the indices below follow the order of the calls.
  ASSERT_EQ(clips.size(), 4u);
  // Each step names the one before it; the first combined with the
  // infinite clip.
  const qv::ClipStep& moved = *clips[3].clip;
  ASSERT_EQ(moved.kind, qv::ClipStep::Kind::Translate);
  // The offset stays in world units, 1 and 2 as passed; the matrix beside it is what turns it into
  // a device distance.
  EXPECT_EQ(moved.dx, 1.0);
  EXPECT_EQ(moved.dy, 2.0);
  EXPECT_TRUE(sameMatrix(moved.worldToDevice, underPath));
  ASSERT_EQ(moved.before, clips[2].clip);

  const qv::ClipStep& pixels = *clips[2].clip;
  EXPECT_EQ(pixels.kind, qv::ClipStep::Kind::Pixels);
  EXPECT_EQ(pixels.mode, CombineModeUnion);
  qv::DeviceRegion gdiPixels;
  // GDI pixels are device pixels already, so the shape is evaluated under the identity although
  // the surface is scaled and turned. Right and bottom are exclusive: 40 to 50 and 2 to 9 give 10
  // x 7 pixels.
  ASSERT_EQ(pixels.shape.evaluate(qv::Matrix2D(), &gdiPixels), Ok);
  EXPECT_TRUE(samePixels(gdiPixels, qv::DeviceRegion::fromRect(40, 2, 10, 7)));
  ASSERT_EQ(pixels.before, clips[1].clip);

  const qv::ClipStep& byPath = *clips[1].clip;
  EXPECT_EQ(byPath.kind, qv::ClipStep::Kind::Path);
  EXPECT_EQ(byPath.mode, CombineModeIntersect);
  EXPECT_TRUE(sameMatrix(byPath.worldToDevice, underPath));
  ASSERT_EQ(byPath.path.size(), 3u);
  // The corners are the untransformed ones passed in, 12, 1 and 3, 9.
  EXPECT_EQ(byPath.path.points[1].X, 12.0f);
  EXPECT_EQ(byPath.path.points[2].Y, 9.0f);
  ASSERT_EQ(byPath.before, clips[0].clip);

  const qv::ClipStep& byRect = *clips[0].clip;
  EXPECT_EQ(byRect.kind, qv::ClipStep::Kind::Rect);
  EXPECT_EQ(byRect.mode, CombineModeReplace);
  EXPECT_TRUE(sameMatrix(byRect.worldToDevice, underRect));
  EXPECT_EQ(byRect.rect.X, 1.5f);
  EXPECT_EQ(byRect.rect.Height, 5.0f);
  EXPECT_EQ(byRect.before, nullptr);

  // A step's shape under its matrix is what the pixels became.
  qv::DeviceRegion rectPixels;
  ASSERT_EQ(byRect.shape.evaluate(byRect.worldToDevice, &rectPixels), Ok);
  // Two empty regions would also compare as the same, so this keeps the next check from passing on
  // nothing.
  EXPECT_FALSE(rectPixels.isEmpty());
  EXPECT_TRUE(samePixels(rectPixels, clips[0].pixels));

  // A reset drops the whole chain rather than adding a step: the device hears a clip change with
  // no steps and an infinite region.
  ASSERT_EQ(GdipResetClip(listened_), Ok);
  ASSERT_EQ(heard_.back().what, Heard::Clip);
  EXPECT_EQ(heard_.back().clip, nullptr);
  EXPECT_TRUE(heard_.back().pixels.isInfinite());
}

// Runs one call per row on the same surface, so settings build up from row to row. The list is
// cleared before each call, which lets the size check prove that a call gives one notice and no
// more. The matrix m is used by the lambdas and must live until the loop is done.
TEST_F(DeviceEventsTest, SettingsChangesAreHeardWithTheirNewValues) {
  GpMatrix* m = nullptr;
  ASSERT_EQ(GdipCreateMatrix2(1, 0, 0, 1, 5, 6, &m), Ok);
  struct Case {
    const char* call;
    std::function<GpStatus()> run;
    qv::StateChange change;
  } cases[] = {
      {"SetWorldTransform", [&] { return GdipSetWorldTransform(listened_, m); }, qv::StateChange::WorldTransform},
      {"MultiplyWorldTransform", [&] { return GdipMultiplyWorldTransform(listened_, m, MatrixOrderAppend); },
       qv::StateChange::WorldTransform},
      {"RotateWorldTransform", [&] { return GdipRotateWorldTransform(listened_, 10, MatrixOrderAppend); },
       qv::StateChange::WorldTransform},
      {"ResetWorldTransform", [&] { return GdipResetWorldTransform(listened_); }, qv::StateChange::WorldTransform},
      {"SetPageUnit", [&] { return GdipSetPageUnit(listened_, UnitPoint); }, qv::StateChange::PageTransform},
      {"SetPageScale", [&] { return GdipSetPageScale(listened_, 2); }, qv::StateChange::PageTransform},
      {"SetCompositingMode", [&] { return GdipSetCompositingMode(listened_, CompositingModeSourceCopy); },
       qv::StateChange::CompositingMode},
      {"SetCompositingQuality", [&] { return GdipSetCompositingQuality(listened_, CompositingQualityHighSpeed); },
       qv::StateChange::CompositingQuality},
      {"SetSmoothingMode", [&] { return GdipSetSmoothingMode(listened_, SmoothingModeAntiAlias); },
       qv::StateChange::SmoothingMode},
      {"SetTextRenderingHint", [&] { return GdipSetTextRenderingHint(listened_, TextRenderingHintAntiAlias); },
       qv::StateChange::TextRenderingHint},
      {"SetTextContrast", [&] { return GdipSetTextContrast(listened_, 7); }, qv::StateChange::TextContrast},
      {"SetInterpolationMode", [&] { return GdipSetInterpolationMode(listened_, InterpolationModeBicubic); },
       qv::StateChange::InterpolationMode},
      {"SetPixelOffsetMode", [&] { return GdipSetPixelOffsetMode(listened_, PixelOffsetModeHalf); },
       qv::StateChange::PixelOffsetMode},
      {"SetRenderingOrigin", [&] { return GdipSetRenderingOrigin(listened_, 3, 4); }, qv::StateChange::RenderingOrigin},
  };
  for (const Case& c : cases) {
    heard_.clear();
    ASSERT_EQ(c.run(), Ok) << c.call;
    ASSERT_EQ(heard_.size(), 1u) << c.call;
    EXPECT_EQ(heard_[0].what, Heard::State) << c.call;
    EXPECT_EQ(int(heard_[0].change), int(c.change)) << c.call;
    // The device reads the new value in the settings it is handed.
    EXPECT_TRUE(sameMatrix(heard_[0].world, object_->settings.world)) << c.call;
  }
  // The last row set the origin to 3, 4; the loop itself compares only the world matrix.
  EXPECT_EQ(object_->settings.originY, 4);
  // A refused value changes nothing, and nothing is heard.
  heard_.clear();
  // 9 lies outside the SmoothingMode values, so the call is refused before the device is told.
  EXPECT_EQ(GdipSetSmoothingMode(listened_, SmoothingMode(9)), InvalidParameter);
  EXPECT_TRUE(heard_.empty());
  GdipDeleteMatrix(m);
}

TEST_F(DeviceEventsTest, SavedStatesAreHeardAsSavedStates) {
  ASSERT_EQ(GdipSetClipRectI(listened_, 2, 2, 20, 20, CombineModeReplace), Ok);
  // Keeps the steps as they were at the save, to show later that the restore brings back this very
  // chain and not just equal pixels.
  const qv::ClipSteps clipAtSave = object_->settings.clipSteps;
  GraphicsState outer = 0, inner = 0;
  ASSERT_EQ(GdipSaveGraphics(listened_, &outer), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(listened_, 7, 0, MatrixOrderPrepend), Ok);
  // Under the shift by 7 this covers 12 to 15 across and 5 to 8 down, inside the outer clip, so
  // the current clip shrinks to 3 x 3 pixels before the restore.
  ASSERT_EQ(GdipSetClipRectI(listened_, 5, 5, 3, 3, CombineModeIntersect), Ok);
  ASSERT_EQ(GdipSaveGraphics(listened_, &inner), Ok);
  ASSERT_EQ(GdipRestoreGraphics(listened_, outer), Ok);

  std::vector<Heard::What> order;
  for (const Heard& h : heard_) order.push_back(h.what);
  // A restore is a single notice: the transform and clip it brings back are not heard again as
  // State or Clip. The indices used below are positions in this list.
  EXPECT_EQ(order, (std::vector<Heard::What>{Heard::Clip, Heard::Save, Heard::State, Heard::Clip, Heard::Save,
                                             Heard::Restore}));
  EXPECT_EQ(heard_[1].token, outer);
  EXPECT_EQ(heard_[4].token, inner);
  EXPECT_NE(inner, outer);
  // Restoring hands the device the settings saved with the token: the
  // transform and the clip steps of that moment.
  const Heard& restore = heard_[5];
  EXPECT_EQ(restore.token, outer);
  // The world transform was still the identity at the outer save; the shift by 7 came after it.
  EXPECT_TRUE(sameMatrix(restore.world, qv::Matrix2D()));
  EXPECT_EQ(restore.clip, clipAtSave);
  EXPECT_TRUE(samePixels(restore.pixels, qv::DeviceRegion::fromRect(2, 2, 20, 20)));
  // The inner state went with the restore.
  EXPECT_EQ(GdipRestoreGraphics(listened_, inner), InvalidParameter);
}

TEST_F(DeviceEventsTest, TextReachesTheDeviceAsTextWithItsHint) {
  GpFont* f = font(family(u"Arial"), 14);
  GpStringFormat* fmt = typographic();
  GpBrush* b = brush(0xFF204080u);
  // The surface is antialiased throughout, so the single-bit hints below can give a plain fill
  // only if the hint, not the surface mode, decides for text.
  ASSERT_EQ(GdipSetSmoothingMode(listened_, SmoothingModeAntiAlias), Ok);
  const RectF at(3, 4, 80, 30);
  struct Case {
    TextRenderingHint hint;
    bool antialias;
  } cases[] = {{TextRenderingHintSingleBitPerPixel, false},
               {TextRenderingHintSingleBitPerPixelGridFit, false},
               {TextRenderingHintAntiAlias, true},
               {TextRenderingHintSystemDefault, true}};
  for (const Case& c : cases) {
    ASSERT_EQ(GdipSetTextRenderingHint(listened_, c.hint), Ok);
    // Without this the Text and Fill records of earlier rounds would add up and the counts of one
    // below would fail.
    heard_.clear();
    // The length 9 covers both words and the NUL between them, yet the device must receive just
    // the 4 units before the NUL.
    ASSERT_EQ(GdipDrawString(listened_, w(u"Seam\0tail"), 9, f, &at, fmt, b), Ok);
    const std::vector<Heard> texts = heardOf(Heard::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Seam") << "up to the NUL";
    // lookup turns the handle into its object, so this checks that the device gets that same
    // object and not a copy.
    EXPECT_EQ(texts[0].font, qv::lookup<qv::FontObject>(f));
    EXPECT_EQ(texts[0].format, qv::lookup<qv::StringFormatObject>(fmt));
    EXPECT_EQ(texts[0].brush, qv::lookup<qv::BrushObject>(b));
    EXPECT_EQ(texts[0].layout.X, 3.0f);
    EXPECT_EQ(texts[0].layout.Width, 80.0f);
    EXPECT_EQ(texts[0].hint, c.hint);
    // The default draws the outlines with the hint's smoothing, and the
    // surface's own mode is never rewritten for it.
    const std::vector<Heard> fills = heardOf(Heard::Fill);
    // The whole string arrives as one fill, not one per glyph.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].antialias, c.antialias) << "hint " << c.hint;
    EXPECT_EQ(fills[0].surfaceSmoothing, SmoothingModeAntiAlias);
  }
}

// The same drawing on the plain raster surface and through the listening
// device: every step heard, the pictures identical.
TEST_F(DeviceEventsTest, ListeningChangesNoPixel) {
  GpFont* f = font(family(u"Arial"), 13);
  GpStringFormat* fmt = typographic();
  GpBrush* red = brush(0xFFC03030u);
  GpBrush* ink = brush(0xFF000000u);
  // A failed ASSERT leaves only this lambda, so the test would go on to compare the pictures even
  // after a call in here went wrong.
  auto draw = [&](GpGraphics* g) {
    ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g, 8, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipSetClipRect(g, 4, 2, 70, 30, CombineModeReplace), Ok);
    GraphicsState st = 0;
    ASSERT_EQ(GdipSaveGraphics(g, &st), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(g, 10, 3, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipFillRectangle(g, red, 0, 0, 40, 12.5f), Ok);
    // The restore undoes the shift by 10, 3, so both strings are drawn under the rotation and clip
    // alone.
    ASSERT_EQ(GdipRestoreGraphics(g, st), Ok);
    ASSERT_EQ(GdipSetTextRenderingHint(g, TextRenderingHintSingleBitPerPixel), Ok);
    const RectF at(2, 14, 90, 24);
    // A length of -1 means the string runs to its terminator.
    ASSERT_EQ(GdipDrawString(g, w(u"Map 42"), -1, f, &at, fmt, ink), Ok);
    ASSERT_EQ(GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias), Ok);
    const RectF below(30, 22, 60, 20);
    ASSERT_EQ(GdipDrawString(g, w(u"ok"), -1, f, &below, fmt, ink), Ok);
  };
  draw(g_);
  draw(listened_);
  const std::vector<uint32_t> raster = picture(), listened = listenedCanvas_.pixels();
  int painted = 0;
  // Two blank pictures would be equal as well; counting the pixels that are no longer white shows
  // there was something to compare.
  for (uint32_t p : raster) painted += p != 0xFFFFFFFFu;
  EXPECT_GT(painted, 100) << "the scene draws";
  EXPECT_EQ(listened, raster);
  EXPECT_EQ(heardOf(Heard::Text).size(), 2u);
  EXPECT_EQ(heardOf(Heard::Save).size(), 1u);
  EXPECT_EQ(heardOf(Heard::Restore).size(), 1u);
}

TEST_F(DeviceEventsTest, DcComesFromTheDevice) {
  // A device without pixels lends none, and the surface stays usable.
  HDC dc = nullptr;
  EXPECT_EQ(GdipGetDC(listened_, &dc), WrongState);
  EXPECT_EQ(GdipSetSmoothingMode(listened_, SmoothingModeAntiAlias), Ok);

  // The raster device of a bitmap lends a DC over the bitmap's pixels.
  GpBitmap* bitmap = nullptr;
  // With no pixels passed in, the bitmap allocates its own, and the address check below refers to
  // those.
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 3, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  GpGraphics* onBitmap = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
  ASSERT_EQ(GdipGetDC(onBitmap, &dc), Ok);
  ASSERT_NE(dc, nullptr);
  qv::PixelView lent;
  ASSERT_TRUE(qv::win32::dcPixels(dc, &lent));
  EXPECT_EQ(lent.width, 4);
  EXPECT_EQ(lent.height, 3);
  // The same address means that drawing on the DC writes into the bitmap itself, with no copy to
  // bring back.
  EXPECT_EQ(lent.scan0, qv::lookup<qv::BitmapObject>(bitmap)->view.scan0);
  // The DC is handed back before its Graphics is deleted, and the Graphics goes before the bitmap
  // it draws on.
  EXPECT_EQ(GdipReleaseDC(onBitmap, dc), Ok);
  GdipDeleteGraphics(onBitmap);
  GdipDisposeImage(bitmap);
}

TEST_F(DeviceEventsTest, ADeviceThatCannotFollowAChangeFailsTheCall) {
  // Set only now, because the page unit call in SetUp is a state change too and had to succeed.
  device_->stateAnswer = Win32Error;
  EXPECT_EQ(GdipSetSmoothingMode(listened_, SmoothingModeAntiAlias), Win32Error);
  // The surface keeps the change; only the device could not follow it.
  SmoothingMode m = SmoothingModeInvalid;
  ASSERT_EQ(GdipGetSmoothingMode(listened_, &m), Ok);
  // The new value is stored although the call reported an error, so a caller cannot take a failure
  // here to mean that the old mode is still in force.
  EXPECT_EQ(m, SmoothingModeAntiAlias);
}

}  // namespace
