// Solid brushes and pens: colours pass through untouched, the pen's fixed
// style (round caps, round or miter join, miter limit 2, world units), the
// 16-bit width taken as signed, failed creations that still hand out their
// record, and records that cannot be allocated.
#include <gtest/gtest.h>

#include "facade/qvgdiplus_impl.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Brush;
using Gdiplus::Ok;
using Gdiplus::Pen;
using Gdiplus::Status;

namespace {

// Exercises the facade's brush and pen creation on a new facade object for each test. A test
// passes in a slot, gets a record back through it, reads the native state with colorOf or styleOf,
// and hands the slot to the matching delete call. The failure tests read the live object count
// first and compare it afterwards, so a native object left behind by a refused or failed creation
// shows up as a difference.
class Resources : public ::testing::Test {
 protected:
  // Constructed before the test body and destroyed after it, so the platform is running for direct
  // native calls such as those in styleOf.
  QVGdiPlusImpl facade;
};

// The checks here are EXPECT because ASSERT cannot be used in a function that returns a value. A
// brush of another type therefore records a failure and yields the value of a default Color
// instead of dereferencing null.
Gdiplus::ARGB colorOf(Brush* brush) {
  auto* solid = dynamic_cast<Gdiplus::SolidBrush*>(brush);
  EXPECT_NE(solid, nullptr);
  Gdiplus::Color c;
  if (solid) {
    EXPECT_EQ(solid->GetColor(&c), Ok);
  }
  return c.GetValue();
}

TEST_F(Resources, SolidBrushKeepsTheColourValue) {
  // 0x12345678 has four different bytes, so swapped channels would show. 0x80FF0000 would come
  // back as 0x80800000 if the colour were premultiplied by its alpha.
  for (QVColor color : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x80FF0000u}) {
    Brush* brush = nullptr;
    facade.CreateSolidBrush(&color, &brush);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetLastStatus(), Ok);
    EXPECT_EQ(brush->GetType(), Gdiplus::BrushTypeSolidColor);
    EXPECT_EQ(colorOf(brush), color);
    facade.DeleteBrush(&brush);
  }
}

TEST_F(Resources, SolidBrushFromBytesPacksThem) {
  const struct {
    BYTE a, r, g, b;
    // Alpha is the top byte, then red, green and blue: 0x12, 0x34, 0x56, 0x78 give 0x12345678.
    QVColor packed;
  } cases[] = {{128, 255, 0, 0, 0x80FF0000u},
               {0, 0, 0, 0, 0},
               {0x12, 0x34, 0x56, 0x78, 0x12345678u},
               {255, 1, 2, 3, 0xFF010203u}};
  for (const auto& c : cases) {
    Brush* brush = nullptr;
    facade.CreateSolidBrushArgb(c.a, c.r, c.g, c.b, &brush);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(colorOf(brush), c.packed);
    facade.DeleteBrush(&brush);
  }
}

TEST_F(Resources, UnallocatableBrushRecordLeavesNull) {
  int sentinel = 0;
  const QVColor color = 0xFF00FF00u;
  const UINT live = QVGdipLiveObjectCount();
  // The slot starts out non-null, so finding null afterwards proves that the call wrote to it. The
  // sentinel address is only compared, never dereferenced.
  Brush* brush = reinterpret_cast<Brush*>(&sentinel);
  // Set right before the creation and reset with 0 right after it, so the forced failure covers
  // this one call.
  QVGdipFailNthAllocation(1);
  facade.CreateSolidBrush(&color, &brush);
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(brush, nullptr);

  brush = reinterpret_cast<Brush*>(&sentinel);
  QVGdipFailNthAllocation(1);
  facade.CreateSolidBrushArgb(255, 0, 255, 0, &brush);
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(brush, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);  // no native brush was made
}

// Missing arguments are refused rather than read.
TEST_F(Resources, MissingColourOrSlotMakesNothing) {
  // A baseline is used rather than zero, because objects that already exist may be part of the
  // count.
  const UINT live = QVGdipLiveObjectCount();
  Brush* brush = nullptr;
  facade.CreateSolidBrush(nullptr, &brush);
  EXPECT_EQ(brush, nullptr);
  facade.CreateSolidBrush(nullptr, nullptr);
  const QVColor color = 0xFF000000u;
  // With no slot the caller could never release a brush, so one created here would stay in the
  // live count.
  facade.CreateSolidBrush(&color, nullptr);
  facade.CreateSolidBrushArgb(1, 2, 3, 4, nullptr);
  Pen* pen = nullptr;
  EXPECT_EQ(facade.CreatePen(nullptr, 1, 0, &pen), Gdiplus::InvalidParameter);
  EXPECT_EQ(pen, nullptr);
  EXPECT_EQ(facade.CreatePen(&color, 1, 0, nullptr), Gdiplus::InvalidParameter);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
}

// The defaults all differ from what PenStyleByJoinFlag expects, so a getter that returns Ok
// without writing its result cannot pass there.
struct PenStyle {
  Gdiplus::ARGB color = 0;
  float width = 0;
  Gdiplus::Unit unit = Gdiplus::UnitPixel;
  Gdiplus::LineCap startCap = Gdiplus::LineCapFlat, endCap = Gdiplus::LineCapFlat;
  Gdiplus::DashCap dashCap = Gdiplus::DashCapFlat;
  Gdiplus::LineJoin join = Gdiplus::LineJoinMiterClipped;
  float miterLimit = 0;
};

// Reads through the flat API on the native pen, so the values are the platform's own and not the
// wrapper's. The pen must not be null; callers assert that first.
PenStyle styleOf(Pen* pen) {
  PenStyle s;
  GpPen* p = pen->nativePen;
  EXPECT_EQ(GdipGetPenColor(p, &s.color), Ok);
  EXPECT_EQ(GdipGetPenWidth(p, &s.width), Ok);
  EXPECT_EQ(GdipGetPenUnit(p, &s.unit), Ok);
  EXPECT_EQ(GdipGetPenStartCap(p, &s.startCap), Ok);
  EXPECT_EQ(GdipGetPenEndCap(p, &s.endCap), Ok);
  EXPECT_EQ(GdipGetPenDashCap197819(p, &s.dashCap), Ok);
  EXPECT_EQ(GdipGetPenLineJoin(p, &s.join), Ok);
  EXPECT_EQ(GdipGetPenMiterLimit(p, &s.miterLimit), Ok);
  return s;
}

// Caps are round whatever the flag; zero gives miter joins, anything else
// round ones; the miter limit is 2 in both cases.
TEST_F(Resources, PenStyleByJoinFlag) {
  // Flag 2 has its lowest bit clear and 0xFF is not 1, so neither a bit test nor a comparison with
  // 1 would satisfy the table.
  const struct {
    BYTE flag;
    Gdiplus::LineJoin join;
  } cases[] = {{0, Gdiplus::LineJoinMiter},
               {1, Gdiplus::LineJoinRound},
               {2, Gdiplus::LineJoinRound},
               {0xFF, Gdiplus::LineJoinRound}};
  const QVColor color = 0x7F102030u;
  for (const auto& c : cases) {
    Pen* pen = nullptr;
    // The cast makes the message show a number; a BYTE would be streamed as a character.
    EXPECT_EQ(facade.CreatePen(&color, 3, c.flag, &pen), Ok) << int(c.flag);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->GetLastStatus(), Ok);
    const PenStyle s = styleOf(pen);
    EXPECT_EQ(s.color, color);
    EXPECT_EQ(s.width, 3.0f);
    EXPECT_EQ(s.unit, Gdiplus::UnitWorld);
    EXPECT_EQ(s.startCap, Gdiplus::LineCapRound);
    EXPECT_EQ(s.endCap, Gdiplus::LineCapRound);
    EXPECT_EQ(s.dashCap, Gdiplus::DashCapRound);
    EXPECT_EQ(s.join, c.join) << int(c.flag);
    EXPECT_EQ(s.miterLimit, 2.0f);
    facade.DeletePen(&pen);
    EXPECT_EQ(pen, nullptr);
  }
}

// The 16-bit width is signed: 0xFFFD is -3 and 0x8000 is -32768, and the
// pen keeps exactly that width.
TEST_F(Resources, PenWidthIsTakenAsSigned) {
  // 0xFFFD is 65533, and 65533 - 65536 = -3. A float holds every 16-bit integer exactly, so the
  // widths can be compared with EXPECT_EQ.
  const struct {
    short width;
    float expected;
  } cases[] = {{1, 1.0f}, {0, 0.0f}, {32767, 32767.0f}, {short(0xFFFD), -3.0f}, {short(0x8000), -32768.0f}};
  const QVColor color = 0xFF000000u;
  for (const auto& c : cases) {
    Pen* pen = nullptr;
    const Status answer = facade.CreatePen(&color, c.width, 1, &pen);
    ASSERT_NE(pen, nullptr) << c.width;
    EXPECT_EQ(answer, Ok) << c.width;
    EXPECT_EQ(pen->GetLastStatus(), Ok) << c.width;
    EXPECT_EQ(styleOf(pen).width, c.expected) << c.width;
    facade.DeletePen(&pen);
  }
}

TEST_F(Resources, UnallocatablePenRecordLeavesNull) {
  int sentinel = 0;
  const QVColor color = 0xFF000000u;
  const UINT live = QVGdipLiveObjectCount();
  Pen* pen = reinterpret_cast<Pen*>(&sentinel);
  QVGdipFailNthAllocation(1);
  const Status answer = facade.CreatePen(&color, 2, 0, &pen);
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(pen, nullptr);
  // Unlike the brush calls, which return nothing, CreatePen also reports the failure as a status.
  EXPECT_EQ(answer, Gdiplus::OutOfMemory);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);  // no platform call was made
}

TEST_F(Resources, DeletePenReleasesTheNativePen) {
  const UINT live = QVGdipLiveObjectCount();
  const QVColor color = 0xFF000000u;
  Pen* pen = nullptr;
  ASSERT_EQ(facade.CreatePen(&color, 1, 0, &pen), Ok);
  EXPECT_EQ(QVGdipLiveObjectCount(), live + 1);
  // Delete takes the slot's address so that it can null the caller's pointer, which is what makes
  // the repeated call below harmless.
  facade.DeletePen(&pen);
  EXPECT_EQ(pen, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
  facade.DeletePen(&pen);  // a second delete does nothing
  facade.DeletePen(nullptr);
  EXPECT_EQ(pen, nullptr);
}

}  // namespace
