// The host calls the facade's operations by their position in the virtual
// table, so every operation must sit in its numbered slot. On the Itanium
// C++ ABI a pointer to a virtual member holds 1 + the byte offset of its
// table entry (and a zero this-adjustment); the virtual destructor takes the
// first two entries (complete and deleting), so operation n is entry n + 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "facade/qvgdiplus_impl.h"

namespace {

template <typename Member>
long slotOf(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(uintptr_t), "Itanium member pointer");
  uintptr_t words[2];
  std::memcpy(words, &member, sizeof words);
  if ((words[0] & 1u) == 0 || words[1] != 0) return -1;  // not a plain virtual
  const long entry = long((words[0] - 1) / sizeof(void*));
  return entry - 1;
}

struct Slot {
  const char* name;
  long expected;
  long inInterface;
  long inImpl;
};

#define QV_SLOT(op, n) \
  Slot { #op, n, slotOf(&QVGdiPlus::op), slotOf(&QVGdiPlusImpl::op) }

const Slot kSlots[] = {
    QV_SLOT(CreateGraphics, 1),
    QV_SLOT(CreateGraphicsForDevice, 2),
    QV_SLOT(DeleteGraphics, 3),
    QV_SLOT(FillPolygon, 4),
    QV_SLOT(FillRect, 5),
    QV_SLOT(DrawRect, 6),
    QV_SLOT(DrawRoundRect, 7),
    QV_SLOT(FillEllipse, 8),
    QV_SLOT(DrawEllipse, 9),
    QV_SLOT(FillPie, 10),
    QV_SLOT(DrawPie, 11),
    QV_SLOT(DrawPolyline, 12),
    QV_SLOT(DrawLine, 13),
    QV_SLOT(DrawLinePoints, 14),
    QV_SLOT(DrawArc, 15),
    QV_SLOT(DrawText, 16),
    QV_SLOT(DrawBitmapHandle, 17),
    QV_SLOT(DrawBitmap, 18),
    QV_SLOT(DrawBitmapAt, 19),
    QV_SLOT(DrawBitmapHandleAt, 20),
    QV_SLOT(DrawCachedBitmap, 21),
    QV_SLOT(CopyImageRect, 22),
    QV_SLOT(CreateSolidBrushArgb, 23),
    QV_SLOT(CreateSolidBrush, 24),
    QV_SLOT(CreateHatchBrush, 25),
    QV_SLOT(CreatePatternBrush, 26),
    QV_SLOT(CreatePatternBrushRgb, 27),
    QV_SLOT(CreateFont, 28),
    QV_SLOT(CreatePen, 29),
    QV_SLOT(DeleteBrush, 30),
    QV_SLOT(DeletePen, 31),
    QV_SLOT(DeleteFont, 32),
    QV_SLOT(Flush, 33),
    QV_SLOT(SetRenderingOrigin, 34),
    QV_SLOT(BeginMetafile, 35),
    QV_SLOT(EndMetafile, 36),
    QV_SLOT(GetGraphicsDC, 37),
    QV_SLOT(ReleaseGraphicsDC, 38),
    QV_SLOT(SaveState, 39),
    QV_SLOT(RestoreState, 40),
    QV_SLOT(CreatePath, 41),
    QV_SLOT(DeletePath, 42),
    QV_SLOT(GetPathRegion, 43),
    QV_SLOT(GetClipRegion, 44),
    QV_SLOT(SetClipRect, 45),
    QV_SLOT(SetClipRegion, 46),
    QV_SLOT(ResetClip, 47),
    QV_SLOT(AddPathPolygon, 48),
    QV_SLOT(CreateLayer, 49),
    QV_SLOT(CreateLayerForRect, 50),
    QV_SLOT(DeleteLayer, 51),
    QV_SLOT(DrawImageScaled, 52),
    QV_SLOT(ScrollLayer, 53),
    QV_SLOT(CreateCachedBitmap, 54),
    QV_SLOT(DeleteCachedBitmap, 55),
    QV_SLOT(GetScratchPath, 56),
    QV_SLOT(GetAntiAlias, 57),
    QV_SLOT(SetAntiAlias, 58),
    QV_SLOT(GetTextAntiAlias, 59),
    QV_SLOT(SetTextAntiAlias, 60),
    QV_SLOT(GetInterpolationQuality, 61),
    QV_SLOT(SetInterpolationQuality, 62),
    QV_SLOT(GetFillAntiAlias, 63),
    QV_SLOT(SetFillAntiAlias, 64),
    QV_SLOT(MapHatchStyle, 65),
    QV_SLOT(CreateBitmapFromHandle, 66),
    QV_SLOT(VectorAngle, 67),
};

#undef QV_SLOT

TEST(SlotOrder, EveryOperationSitsInItsNumberedSlot) {
  ASSERT_EQ(sizeof kSlots / sizeof kSlots[0], 67u);
  for (const Slot& s : kSlots) {
    EXPECT_EQ(s.inInterface, s.expected) << s.name << " in QVGdiPlus";
    EXPECT_EQ(s.inImpl, s.expected) << s.name << " in QVGdiPlusImpl";
  }
}

// The facade adds no virtual function of its own in front of or among the
// interface's: a call through the raw table reaches the right operation.
TEST(SlotOrder, RawTableEntriesReachTheOperations) {
  QVGdiPlusImpl facade;
  QVGdiPlus* host = &facade;
  void** table = *reinterpret_cast<void***>(host);
  using SetFlag = void (*)(QVGdiPlus*, BYTE);
  using GetFlag = bool (*)(QVGdiPlus*);
  using Angle = double (*)(QVGdiPlus*, double, double);
  reinterpret_cast<SetFlag>(table[1 + 64])(host, 0);
  EXPECT_FALSE(reinterpret_cast<GetFlag>(table[1 + 63])(host));
  EXPECT_FALSE(facade.GetFillAntiAlias());
  EXPECT_EQ(reinterpret_cast<Angle>(table[1 + 67])(host, 1.0, 0.0), 90.0);
}

}  // namespace
