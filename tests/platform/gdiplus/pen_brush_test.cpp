// Pens and solid brushes: defaults, setters and getters with their argument
// rules, clones, types, and the wrapper classes over them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform_fixture.h"

using namespace Gdiplus;

namespace {

// Both are used as widths and miter limits that must be refused. Comparisons with NaN come out
// false, so a range test such as "less than zero" does not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Hands out new native pens and brushes that the calling test owns. Each must be deleted before
// the test ends, because the base fixture's TearDown compares the live object count with the one
// taken at the start.
class PenBrushTest : public PlatformTest {
 protected:
  // Checks with EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
  // function that returns a handle. If creation fails, the failure is recorded and the test goes
  // on with whatever p then holds.
  GpPen* newPen(ARGB color = 0xFF102030u, REAL width = 2.0f, GpUnit unit = UnitWorld) {
    GpPen* p = nullptr;
    EXPECT_EQ(GdipCreatePen1(color, width, unit, &p), Ok);
    return p;
  }
  GpSolidFill* newBrush(ARGB color) {
    GpSolidFill* b = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(color, &b), Ok);
    return b;
  }
};

// The enum fields start at -1, a value the setters are shown to refuse, so a getter that returned
// Ok without writing shows up as soon as the field is compared with an expected constant.
struct PenState {
  ARGB color = 0;
  REAL width = -1, miter = -1;
  GpUnit unit = GpUnit(-1);
  LineCap start = LineCap(-1), end = LineCap(-1);
  DashCap dash = DashCap(-1);
  LineJoin join = LineJoin(-1);
};

// Takes a snapshot by value through the flat getters, so a state read earlier stays comparable
// after the pen has been changed or deleted. A failing getter is recorded and the rest still run.
PenState read(GpPen* p) {
  PenState s;
  EXPECT_EQ(GdipGetPenColor(p, &s.color), Ok);
  EXPECT_EQ(GdipGetPenWidth(p, &s.width), Ok);
  EXPECT_EQ(GdipGetPenUnit(p, &s.unit), Ok);
  EXPECT_EQ(GdipGetPenMiterLimit(p, &s.miter), Ok);
  EXPECT_EQ(GdipGetPenStartCap(p, &s.start), Ok);
  EXPECT_EQ(GdipGetPenEndCap(p, &s.end), Ok);
  EXPECT_EQ(GdipGetPenDashCap197819(p, &s.dash), Ok);
  EXPECT_EQ(GdipGetPenLineJoin(p, &s.join), Ok);
  return s;
}

// Floats are compared exactly: a stored width or limit must come back bit for bit, not merely
// close. EXPECT lets one run report every field that differs.
void expectSame(const PenState& a, const PenState& b) {
  EXPECT_EQ(a.color, b.color);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.unit, b.unit);
  EXPECT_EQ(a.miter, b.miter);
  EXPECT_EQ(a.start, b.start);
  EXPECT_EQ(a.end, b.end);
  EXPECT_EQ(a.dash, b.dash);
  EXPECT_EQ(a.join, b.join);
}

// Only colour, width and unit are passed in; the caps, join and miter limit read back here are
// what creation itself fills in.
TEST_F(PenBrushTest, NewPenHasFlatCapsMiterJoinAndLimitTen) {
  GpPen* p = newPen(0x80FF0000u, 2.5f, UnitWorld);
  PenState s = read(p);
  EXPECT_EQ(s.color, 0x80FF0000u);
  EXPECT_EQ(s.width, 2.5f);
  EXPECT_EQ(s.unit, UnitWorld);
  EXPECT_EQ(s.start, LineCapFlat);
  EXPECT_EQ(s.end, LineCapFlat);
  EXPECT_EQ(s.dash, DashCapFlat);
  EXPECT_EQ(s.join, LineJoinMiter);
  EXPECT_EQ(s.miter, 10.0f);
  EXPECT_EQ(GdipDeletePen(p), Ok);
}

TEST_F(PenBrushTest, CreatePenChecksWidthUnitAndOutPointer) {
  struct Case {
    REAL width;
    // An INT rather than GpUnit, so the table can hold -1 and 7, which name no unit, and cast them
    // only at the call.
    INT unit;
    bool withOut;
    Status expected;
  } cases[] = {
      {0.0f, UnitWorld, true, Ok},
      {1.0f, UnitDisplay, true, Ok},
      {1.0f, UnitPixel, true, Ok},
      {1.0f, UnitPoint, true, Ok},
      {1.0f, UnitInch, true, Ok},
      {1.0f, UnitDocument, true, Ok},
      {1.0f, UnitMillimeter, true, Ok},
      {1e30f, UnitWorld, true, Ok},
      {1.0f, -1, true, InvalidParameter},
      {1.0f, 7, true, InvalidParameter},
      {-1.0f, UnitWorld, true, Ok},
      {kNaN, UnitWorld, true, InvalidParameter},
      {kInf, UnitWorld, true, InvalidParameter},
      {1.0f, UnitWorld, false, InvalidParameter},
  };
  for (const Case& c : cases) {
    // Starts null for each case, so a refused creation skips the read-back below and there is
    // nothing to delete.
    GpPen* p = nullptr;
    EXPECT_EQ(GdipCreatePen1(0xFF000000u, c.width, GpUnit(c.unit), c.withOut ? &p : nullptr), c.expected)
        << "width " << c.width << " unit " << c.unit;
    if (p) {
      GpUnit u;
      REAL w;
      GdipGetPenUnit(p, &u);
      GdipGetPenWidth(p, &w);
      // The unit must come back as it was given: UnitDisplay, for example, is not replaced by some
      // resolved unit.
      EXPECT_EQ(int(u), c.unit);
      // The width is neither clamped nor made positive: -1 is accepted and reads back as -1, and 0
      // stays 0.
      EXPECT_EQ(w, c.width);
      GdipDeletePen(p);
    }
  }
}

TEST_F(PenBrushTest, CapsAndJoinsKeepValidValuesAndRefuseOthers) {
  GpPen* p = newPen();
  // Drawn caps are kept; anchors and custom are known but not drawn here;
  // anything else is no cap at all.
  struct CapCase {
    INT value;
    Status expected;
  } caps[] = {{LineCapFlat, Ok},
              {LineCapSquare, Ok},
              {LineCapRound, Ok},
              {LineCapTriangle, Ok},
              {LineCapNoAnchor, NotImplemented},
              {LineCapArrowAnchor, NotImplemented},
              {LineCapCustom, NotImplemented},
              {LineCapAnchorMask, InvalidParameter},
              {4, InvalidParameter},
              {-1, InvalidParameter},
              {0x15, InvalidParameter}};
  for (const CapCase& c : caps) {
    // Puts two different known caps in place before each case. A refused value must then leave
    // Round at the start and Square at the end, and mixing up the two ends would show.
    // LineCapArrowAnchor, for example, gives NotImplemented twice and the pen still reads Round
    // and Square.
    GdipSetPenStartCap(p, LineCapRound);
    GdipSetPenEndCap(p, LineCapSquare);
    EXPECT_EQ(GdipSetPenStartCap(p, LineCap(c.value)), c.expected) << c.value;
    EXPECT_EQ(GdipSetPenEndCap(p, LineCap(c.value)), c.expected) << c.value;
    LineCap start, end;
    GdipGetPenStartCap(p, &start);
    GdipGetPenEndCap(p, &end);
    EXPECT_EQ(int(start), c.expected == Ok ? c.value : int(LineCapRound)) << c.value;
    EXPECT_EQ(int(end), c.expected == Ok ? c.value : int(LineCapSquare)) << c.value;
  }
  // The valid dash caps have a gap at 1, so a plain check between the lowest and highest value
  // would let it through. The joins run without a gap, so there the neighbours -1 and 4 are
  // enough.
  struct EnumCase {
    INT value;
    bool valid;
  } dashCaps[] = {{DashCapFlat, true}, {DashCapRound, true}, {DashCapTriangle, true},
                  {1, false},          {4, false},           {-1, false}},
    joins[] = {{LineJoinMiter, true},
               {LineJoinBevel, true},
               {LineJoinRound, true},
               {LineJoinMiterClipped, true},
               {4, false},
               {-1, false}};
  for (const EnumCase& c : dashCaps) {
    // Resets to Round so that a refused value can be seen to change nothing: after trying 1, the
    // getter must still say Round.
    GdipSetPenDashCap197819(p, DashCapRound);
    EXPECT_EQ(GdipSetPenDashCap197819(p, DashCap(c.value)), c.valid ? Ok : InvalidParameter) << c.value;
    DashCap d;
    GdipGetPenDashCap197819(p, &d);
    EXPECT_EQ(int(d), c.valid ? c.value : int(DashCapRound)) << c.value;
  }
  for (const EnumCase& c : joins) {
    GdipSetPenLineJoin(p, LineJoinRound);
    EXPECT_EQ(GdipSetPenLineJoin(p, LineJoin(c.value)), c.valid ? Ok : InvalidParameter) << c.value;
    LineJoin j;
    GdipGetPenLineJoin(p, &j);
    EXPECT_EQ(int(j), c.valid ? c.value : int(LineJoinRound)) << c.value;
  }
  GdipDeletePen(p);
}

TEST_F(PenBrushTest, SetLineCapSetsAllThreeOrNothing) {
  GpPen* p = newPen();
  EXPECT_EQ(GdipSetPenLineCap197819(p, LineCapRound, LineCapTriangle, DashCapRound), Ok);
  // Kept as the reference for the three refused calls below, which must leave the pen exactly in
  // this state.
  PenState s = read(p);
  EXPECT_EQ(s.start, LineCapRound);
  EXPECT_EQ(s.end, LineCapTriangle);
  EXPECT_EQ(s.dash, DashCapRound);
  // One bad value leaves all three as they were.
  EXPECT_EQ(GdipSetPenLineCap197819(p, LineCapSquare, LineCap(9), DashCapFlat), InvalidParameter);
  // The bad value comes last here, after two good caps, so storing the arguments one by one while
  // checking them would already have changed the start and end.
  EXPECT_EQ(GdipSetPenLineCap197819(p, LineCapSquare, LineCapSquare, DashCap(1)), InvalidParameter);
  // A cap that is known but not drawn also blocks the whole call, even though the other two values
  // are fine.
  EXPECT_EQ(GdipSetPenLineCap197819(p, LineCapArrowAnchor, LineCapSquare, DashCapFlat), NotImplemented);
  expectSame(read(p), s);
  GdipDeletePen(p);
}

TEST_F(PenBrushTest, MiterLimitBelowOneIsRaisedToOne) {
  GpPen* p = newPen();
  struct Case {
    REAL in;
    Status expected;
    REAL stored;
  } cases[] = {{25.0f, Ok, 25.0f},
               {1.0f, Ok, 1.0f},
               {0.5f, Ok, 1.0f},
               {0.0f, Ok, 1.0f},
               {-3.0f, Ok, 1.0f},
               {kNaN, InvalidParameter, 7.0f},
               {kInf, InvalidParameter, 7.0f}};
  for (const Case& c : cases) {
    // 7 is neither an input nor a result of raising to 1, so the value read back tells the
    // outcomes apart. An input of 0.5 returns Ok and reads 1, while NaN returns InvalidParameter
    // and still reads 7.
    GdipSetPenMiterLimit(p, 7.0f);
    EXPECT_EQ(GdipSetPenMiterLimit(p, c.in), c.expected) << c.in;
    REAL m = 0;
    GdipGetPenMiterLimit(p, &m);
    EXPECT_EQ(m, c.stored) << c.in;
  }
  GdipDeletePen(p);
}

TEST_F(PenBrushTest, WidthColourAndUnitSetters) {
  GpPen* p = newPen();
  EXPECT_EQ(GdipSetPenWidth(p, 0.0f), Ok);
  EXPECT_EQ(GdipSetPenWidth(p, -1.0f), Ok);
  // The last accepted width. Reading 4.5 at the end shows both that later good values replace
  // earlier ones and that the refused NaN left it alone.
  EXPECT_EQ(GdipSetPenWidth(p, 4.5f), Ok);
  EXPECT_EQ(GdipSetPenWidth(p, kNaN), InvalidParameter);
  EXPECT_EQ(GdipSetPenColor(p, 0x11223344u), Ok);
  EXPECT_EQ(GdipSetPenUnit(p, UnitMillimeter), Ok);
  EXPECT_EQ(GdipSetPenUnit(p, GpUnit(7)), InvalidParameter);
  PenState s = read(p);
  EXPECT_EQ(s.width, 4.5f);
  EXPECT_EQ(s.color, 0x11223344u);
  EXPECT_EQ(s.unit, UnitMillimeter);
  GdipDeletePen(p);
}

TEST_F(PenBrushTest, CloneCopiesEverySettingAndIsIndependent) {
  GpPen* p = newPen(0xFFABCDEFu, 3.0f, UnitPoint);
  // Caps, join and miter limit are all moved off their defaults, so a clone that merely made a new
  // pen of the same colour, width and unit would fail the comparison.
  GdipSetPenLineCap197819(p, LineCapRound, LineCapTriangle, DashCapTriangle);
  GdipSetPenLineJoin(p, LineJoinBevel);
  GdipSetPenMiterLimit(p, 4.0f);
  GpPen* c = nullptr;
  ASSERT_EQ(GdipClonePen(p, &c), Ok);
  ASSERT_NE(c, p);
  // Taken before the source is changed, so it serves twice: the clone must match it now, and again
  // after the source has been altered and deleted.
  PenState before = read(p);
  expectSame(read(c), before);
  GdipSetPenWidth(p, 9.0f);
  GdipSetPenLineJoin(p, LineJoinRound);
  // The source goes first on purpose: the clone must still be readable afterwards, which rules out
  // shared state that dies with the original.
  EXPECT_EQ(GdipDeletePen(p), Ok);
  expectSame(read(c), before);
  EXPECT_EQ(GdipClonePen(c, nullptr), InvalidParameter);
  EXPECT_EQ(GdipDeletePen(c), Ok);
}

TEST_F(PenBrushTest, PenCallsRefuseNullDeadAndForeignHandles) {
  GpPen* dead = newPen();
  // The handle's value is kept after the delete. More objects are created below, and the old value
  // must stay refused even if its place has been taken again.
  GdipDeletePen(dead);
  GpSolidFill* brush = newBrush(0xFF000000u);
  GpPen* live = newPen();
  // A live brush passed as a pen checks that the kind of object is tested, not just whether the
  // handle is alive.
  GpPen* notPens[] = {nullptr, dead, reinterpret_cast<GpPen*>(brush)};
  for (GpPen* h : notPens) {
    REAL r;
    ARGB a;
    LineCap lc;
    LineJoin lj;
    GpPen* c = nullptr;
    EXPECT_EQ(GdipSetPenWidth(h, 1), InvalidParameter);
    EXPECT_EQ(GdipGetPenWidth(h, &r), InvalidParameter);
    EXPECT_EQ(GdipGetPenColor(h, &a), InvalidParameter);
    EXPECT_EQ(GdipSetPenLineCap197819(h, LineCapFlat, LineCapFlat, DashCapFlat), InvalidParameter);
    EXPECT_EQ(GdipGetPenStartCap(h, &lc), InvalidParameter);
    EXPECT_EQ(GdipSetPenLineJoin(h, LineJoinMiter), InvalidParameter);
    EXPECT_EQ(GdipGetPenLineJoin(h, &lj), InvalidParameter);
    EXPECT_EQ(GdipSetPenMiterLimit(h, 2), InvalidParameter);
    EXPECT_EQ(GdipClonePen(h, &c), InvalidParameter);
    // A refused clone leaves the out pointer as it was, so there is nothing to delete.
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(GdipDeletePen(h), InvalidParameter);
  }
  // Getters need somewhere to write.
  EXPECT_EQ(GdipGetPenWidth(live, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetPenColor(live, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetPenUnit(live, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetPenEndCap(live, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetPenDashCap197819(live, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetPenMiterLimit(live, nullptr), InvalidParameter);
  GdipDeletePen(live);
  // The brush was not freed through the pen call.
  EXPECT_EQ(GdipDeleteBrush(brush), Ok);
}

TEST_F(PenBrushTest, SolidBrushColourTypeAndClone) {
  GpSolidFill* b = newBrush(0x80112233u);
  ARGB c = 0;
  EXPECT_EQ(GdipGetSolidFillColor(b, &c), Ok);
  EXPECT_EQ(c, 0x80112233u);
  EXPECT_EQ(GdipSetSolidFillColor(b, 0xFF445566u), Ok);
  GdipGetSolidFillColor(b, &c);
  EXPECT_EQ(c, 0xFF445566u);
  BrushType t = BrushType(-1);
  EXPECT_EQ(GdipGetBrushType(b, &t), Ok);
  EXPECT_EQ(t, BrushTypeSolidColor);

  GpBrush* clone = nullptr;
  ASSERT_EQ(GdipCloneBrush(b, &clone), Ok);
  // The clone comes back as the base GpBrush type, so the source is cast up to compare the two
  // handles.
  ASSERT_NE(clone, static_cast<GpBrush*>(b));
  // Recolours only the source; the clone must keep 0xFF445566, the colour it had when it was
  // copied.
  GdipSetSolidFillColor(b, 0xFF000000u);
  EXPECT_EQ(GdipGetSolidFillColor(static_cast<GpSolidFill*>(clone), &c), Ok);
  EXPECT_EQ(c, 0xFF445566u);
  GdipGetBrushType(clone, &t);
  EXPECT_EQ(t, BrushTypeSolidColor);
  EXPECT_EQ(GdipDeleteBrush(clone), Ok);
  EXPECT_EQ(GdipDeleteBrush(b), Ok);
}

TEST_F(PenBrushTest, BrushCallsRefuseNullDeadAndForeignHandles) {
  GpSolidFill* dead = newBrush(0);
  GdipDeleteBrush(dead);
  GpPen* pen = newPen();
  GpSolidFill* live = newBrush(0);
  // The same three kinds of bad handle as in the pen test, with the roles swapped: here a live pen
  // poses as a brush.
  GpSolidFill* notBrushes[] = {nullptr, dead, reinterpret_cast<GpSolidFill*>(pen)};
  for (GpSolidFill* h : notBrushes) {
    ARGB c;
    BrushType t;
    GpBrush* clone = nullptr;
    EXPECT_EQ(GdipGetSolidFillColor(h, &c), InvalidParameter);
    EXPECT_EQ(GdipSetSolidFillColor(h, 0), InvalidParameter);
    EXPECT_EQ(GdipGetBrushType(h, &t), InvalidParameter);
    EXPECT_EQ(GdipCloneBrush(h, &clone), InvalidParameter);
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(GdipDeleteBrush(h), InvalidParameter);
  }
  EXPECT_EQ(GdipCreateSolidFill(0, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetSolidFillColor(live, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetBrushType(live, nullptr), InvalidParameter);
  EXPECT_EQ(GdipCloneBrush(live, nullptr), InvalidParameter);
  GdipDeleteBrush(live);
  // Ok here shows that the GdipDeleteBrush call on this handle in the loop did not free the pen.
  EXPECT_EQ(GdipDeletePen(pen), Ok);
}

TEST_F(PenBrushTest, PenWrapperCallsTheFlatApi) {
  {
    Pen pen(Color(255, 1, 2, 3), 3.0f);
    EXPECT_EQ(pen.GetLastStatus(), Ok);
    GpUnit unit;
    // Goes through the wrapper's raw handle to see the native pen itself: a wrapper pen made
    // without a unit is in world units.
    GdipGetPenUnit(pen.nativePen, &unit);
    EXPECT_EQ(unit, UnitWorld);
    EXPECT_EQ(pen.GetWidth(), 3.0f);
    Color c;
    EXPECT_EQ(pen.GetColor(&c), Ok);
    EXPECT_EQ(c.GetValue(), Color::MakeARGB(255, 1, 2, 3));
    EXPECT_EQ(pen.SetLineCap(LineCapRound, LineCapSquare, DashCapTriangle), Ok);
    // Replaces only the start cap; the end cap and dash cap must still be those SetLineCap gave.
    EXPECT_EQ(pen.SetStartCap(LineCapTriangle), Ok);
    EXPECT_EQ(pen.GetStartCap(), LineCapTriangle);
    EXPECT_EQ(pen.GetEndCap(), LineCapSquare);
    EXPECT_EQ(pen.GetDashCap(), DashCapTriangle);
    EXPECT_EQ(pen.SetLineJoin(LineJoinRound), Ok);
    EXPECT_EQ(pen.GetLineJoin(), LineJoinRound);
    EXPECT_EQ(pen.SetMiterLimit(0.25f), Ok);
    EXPECT_EQ(pen.GetMiterLimit(), 1.0f);
    EXPECT_EQ(pen.SetWidth(5.0f), Ok);
    EXPECT_EQ(pen.SetColor(Color(0x40FFFFFFu)), Ok);

    // The clone is a new wrapper object owned by the caller. Deleting it must also release its
    // native pen, or the leak check at TearDown fails.
    Pen* clone = pen.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetWidth(), 5.0f);
    EXPECT_EQ(clone->GetLineJoin(), LineJoinRound);
    clone->GetColor(&c);
    EXPECT_EQ(c.GetValue(), 0x40FFFFFFu);
    delete clone;

    // A failure sticks in the record until read, and reading resets it.
    EXPECT_EQ(pen.SetLineJoin(LineJoin(17)), InvalidParameter);
    // A success between the failure and the first read must not hide it: the first GetLastStatus
    // still returns InvalidParameter, and only the second returns Ok.
    EXPECT_EQ(pen.SetLineJoin(LineJoinBevel), Ok);
    EXPECT_EQ(pen.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(pen.GetLastStatus(), Ok);
    EXPECT_EQ(pen.GetColor(nullptr), InvalidParameter);
  }
  Pen thin(Color(255, 0, 0, 0));
  EXPECT_EQ(thin.GetWidth(), 1.0f);
  Pen negative(Color(255, 0, 0, 0), -2.0f);
  EXPECT_EQ(negative.GetLastStatus(), Ok);
  EXPECT_EQ(negative.GetWidth(), -2.0f);
  // When creation fails the constructor still leaves a usable wrapper object, with the error in
  // its status and a null native handle, so its destructor has to cope with null.
  Pen bad(Color(255, 0, 0, 0), kNaN);
  EXPECT_EQ(bad.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(bad.nativePen, nullptr);
}

TEST_F(PenBrushTest, SolidBrushWrapperCallsTheFlatApi) {
  SolidBrush brush(Color(128, 10, 20, 30));
  EXPECT_EQ(brush.GetLastStatus(), Ok);
  EXPECT_EQ(brush.GetType(), BrushTypeSolidColor);
  Color c;
  EXPECT_EQ(brush.GetColor(&c), Ok);
  EXPECT_EQ(c.GetValue(), Color::MakeARGB(128, 10, 20, 30));
  EXPECT_EQ(brush.SetColor(Color(1, 2, 3)), Ok);
  Brush* clone = brush.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetType(), BrushTypeSolidColor);
  // The clone is a SolidBrush record, not a bare Brush.
  auto* solid = dynamic_cast<SolidBrush*>(clone);
  // Has to be an ASSERT, because the next line dereferences the result and dynamic_cast gives null
  // on a wrong type.
  ASSERT_NE(solid, nullptr);
  solid->GetColor(&c);
  // Color(1, 2, 3) names no alpha, and the result is fully opaque: 255.
  EXPECT_EQ(c.GetValue(), Color::MakeARGB(255, 1, 2, 3));
  // Deletes through the base pointer. solid points to the same object and must not be used or
  // deleted after this.
  delete clone;
  EXPECT_EQ(brush.GetColor(nullptr), InvalidParameter);
  EXPECT_EQ(brush.GetLastStatus(), InvalidParameter);
}

}  // namespace
