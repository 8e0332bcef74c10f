// Rendering modes in the host's terms: the mapping of the host's values
// onto the platform's modes and back, failed queries, null surfaces and the
// fill anti-alias flag.
#include <gtest/gtest.h>

#include "facade/facade_fixture.h"

using Gdiplus::Graphics;
using Gdiplus::Ok;
using qvfacadetest::SurfaceTest;

namespace {

// Host value -> platform mode that the setter selects -> what the getter
// answers afterwards.
struct SetCase {
  // Also streamed into each check's failure message, so a failing row can be identified by its
  // host value.
  int host;
  // Held as int so that one row type serves three unrelated platform enums; their enumerators
  // convert to int implicitly.
  int platform;
  // Differs from host wherever the host value is not one of the mapped levels: interpolation 3
  // selects nearest neighbour and reads back as 0.
  int readBack;
};

using ModeSurface = SurfaceTest;

// The row for 1 comes first, so the row for 0 has a mode to switch off. Host 4 is also the
// platform's own number for SmoothingModeAntiAlias; expecting None for it shows that host values
// are translated, not cast.
TEST_F(ModeSurface, SetAntiAliasMapsOnlyOneToAntiAlias) {
  const SetCase cases[] = {
      {1, Gdiplus::SmoothingModeAntiAlias, 1}, {0, Gdiplus::SmoothingModeNone, 0}, {2, Gdiplus::SmoothingModeNone, 0},
      {-1, Gdiplus::SmoothingModeNone, 0},     {4, Gdiplus::SmoothingModeNone, 0},
  };
  for (const SetCase& c : cases) {
    EXPECT_EQ(facade.SetAntiAlias(graphics, c.host), Ok) << c.host;
    // Asks the surface itself, so a setter and a getter that are wrong in the same way cannot pass
    // by agreeing with each other.
    EXPECT_EQ(graphics->GetSmoothingMode(), c.platform) << c.host;
    EXPECT_EQ(facade.GetAntiAlias(graphics), c.readBack) << c.host;
  }
  // A failure stays in the last status until it is read, so one check after the loop covers every
  // row.
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// Off means SystemDefault here, not one of the single-bit hints, so text then follows the system's
// setting. Host 4 equals the platform number of TextRenderingHintAntiAlias and must still select
// SystemDefault.
TEST_F(ModeSurface, SetTextAntiAliasMapsOnlyOneToAntiAlias) {
  const SetCase cases[] = {
      {1, Gdiplus::TextRenderingHintAntiAlias, 1},      {0, Gdiplus::TextRenderingHintSystemDefault, 0},
      {2, Gdiplus::TextRenderingHintSystemDefault, 0},  {4, Gdiplus::TextRenderingHintSystemDefault, 0},
      {-1, Gdiplus::TextRenderingHintSystemDefault, 0},
  };
  for (const SetCase& c : cases) {
    EXPECT_EQ(facade.SetTextAntiAlias(graphics, c.host), Ok) << c.host;
    EXPECT_EQ(graphics->GetTextRenderingHint(), c.platform) << c.host;
    EXPECT_EQ(facade.GetTextAntiAlias(graphics), c.readBack) << c.host;
  }
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// Values outside 0 to 2 fall to the lowest level instead of being clamped to the nearest one: 3
// gives nearest neighbour, not bicubic. Hosts 3 and 7 are the platform numbers of Bilinear and
// HighQualityBicubic, so a plain cast would fail on these rows.
TEST_F(ModeSurface, SetInterpolationQualityMapsThreeLevels) {
  const SetCase cases[] = {
      {2, Gdiplus::InterpolationModeHighQualityBicubic, 2}, {1, Gdiplus::InterpolationModeBilinear, 1},
      {0, Gdiplus::InterpolationModeNearestNeighbor, 0},    {3, Gdiplus::InterpolationModeNearestNeighbor, 0},
      {-1, Gdiplus::InterpolationModeNearestNeighbor, 0},   {7, Gdiplus::InterpolationModeNearestNeighbor, 0},
  };
  for (const SetCase& c : cases) {
    EXPECT_EQ(facade.SetInterpolationQuality(graphics, c.host), Ok) << c.host;
    EXPECT_EQ(graphics->GetInterpolationMode(), c.platform) << c.host;
    EXPECT_EQ(facade.GetInterpolationQuality(graphics), c.readBack) << c.host;
  }
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// Platform mode set directly -> what the host's getter answers.
struct GetCase {
  int platform;
  int answer;
};

// The modes are set on the surface directly because the facade's setters cannot select most of
// them. A getter recognises exactly the mode its setter uses: HighQuality and AntiAlias8x8 read as
// 0, although they smooth too.
TEST_F(ModeSurface, GettersSeeOnlyTheirOwnModes) {
  const GetCase smoothing[] = {
      {Gdiplus::SmoothingModeDefault, 0}, {Gdiplus::SmoothingModeHighSpeed, 0}, {Gdiplus::SmoothingModeHighQuality, 0},
      {Gdiplus::SmoothingModeNone, 0},    {Gdiplus::SmoothingModeAntiAlias, 1}, {Gdiplus::SmoothingModeAntiAlias8x8, 0},
  };
  for (const GetCase& c : smoothing) {
    // Asserted because a refused mode would leave the previous row's mode in place, and the getter
    // would then be judged against the wrong row.
    ASSERT_EQ(graphics->SetSmoothingMode(Gdiplus::SmoothingMode(c.platform)), Ok) << c.platform;
    EXPECT_EQ(facade.GetAntiAlias(graphics), c.answer) << "smoothing " << c.platform;
  }
  const GetCase hints[] = {
      {Gdiplus::TextRenderingHintSystemDefault, 0},     {Gdiplus::TextRenderingHintSingleBitPerPixelGridFit, 0},
      {Gdiplus::TextRenderingHintSingleBitPerPixel, 0}, {Gdiplus::TextRenderingHintAntiAliasGridFit, 0},
      {Gdiplus::TextRenderingHintAntiAlias, 1},         {Gdiplus::TextRenderingHintClearTypeGridFit, 0},
  };
  for (const GetCase& c : hints) {
    ASSERT_EQ(graphics->SetTextRenderingHint(Gdiplus::TextRenderingHint(c.platform)), Ok) << c.platform;
    EXPECT_EQ(facade.GetTextAntiAlias(graphics), c.answer) << "hint " << c.platform;
  }
  // These rows need the surface to report general modes as they were set. If HighQuality came back
  // as HighQualityBicubic, the getter would answer 2 instead of 0.
  const GetCase interpolation[] = {
      {Gdiplus::InterpolationModeDefault, 0},
      {Gdiplus::InterpolationModeLowQuality, 0},
      {Gdiplus::InterpolationModeHighQuality, 0},
      {Gdiplus::InterpolationModeBilinear, 1},
      {Gdiplus::InterpolationModeBicubic, 0},
      {Gdiplus::InterpolationModeNearestNeighbor, 0},
      {Gdiplus::InterpolationModeHighQualityBilinear, 0},
      {Gdiplus::InterpolationModeHighQualityBicubic, 2},
  };
  for (const GetCase& c : interpolation) {
    ASSERT_EQ(graphics->SetInterpolationMode(Gdiplus::InterpolationMode(c.platform)), Ok) << c.platform;
    EXPECT_EQ(facade.GetInterpolationQuality(graphics), c.answer) << "interpolation " << c.platform;
  }
}

// A 0 does not tell which platform mode is set, since several modes read as 0. This test fixes
// only what the host sees before it calls a setter.
TEST_F(ModeSurface, NewSurfaceReadsBackZeroEverywhere) {
  EXPECT_EQ(facade.GetAntiAlias(graphics), 0);
  EXPECT_EQ(facade.GetTextAntiAlias(graphics), 0);
  EXPECT_EQ(facade.GetInterpolationQuality(graphics), 0);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// Queries that fail answer 0 although the surface's modes are "on"; setters
// return the failure; both record it in the surface's last status.
TEST_F(ModeSurface, FailedQueriesAnswerZeroAndFailuresAreRecorded) {
  ASSERT_EQ(facade.SetAntiAlias(graphics, 1), Ok);
  ASSERT_EQ(facade.SetTextAntiAlias(graphics, 1), Ok);
  ASSERT_EQ(facade.SetInterpolationQuality(graphics, 2), Ok);
  HDC dc = facade.GetGraphicsDC(graphics);  // the surface is busy from here
  ASSERT_NE(dc, nullptr);

  EXPECT_EQ(facade.GetAntiAlias(graphics), 0);
  // Reading the status also resets it to Ok, so each ObjectBusy below must have been recorded by
  // the call just before it.
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  EXPECT_EQ(facade.GetTextAntiAlias(graphics), 0);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  EXPECT_EQ(facade.GetInterpolationQuality(graphics), 0);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  // The setters ask for 0, the opposite of what is set, so the values read after the release also
  // show that a refused call changes nothing.
  EXPECT_EQ(facade.SetAntiAlias(graphics, 0), Gdiplus::ObjectBusy);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  EXPECT_EQ(facade.SetTextAntiAlias(graphics, 0), Gdiplus::ObjectBusy);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  EXPECT_EQ(facade.SetInterpolationQuality(graphics, 0), Gdiplus::ObjectBusy);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);

  facade.ReleaseGraphicsDC(graphics, &dc);
  EXPECT_EQ(facade.GetAntiAlias(graphics), 1);
  EXPECT_EQ(facade.GetTextAntiAlias(graphics), 1);
  EXPECT_EQ(facade.GetInterpolationQuality(graphics), 2);
}

TEST_F(ModeSurface, SurfaceWithoutNativeGraphicsAnswersZero) {
  Graphics* failed = nullptr;
  // Creation without a device context still answers true and hands out a surface object, so
  // success here does not mean that the surface can draw.
  ASSERT_TRUE(facade.CreateGraphics(nullptr, &failed, nullptr));
  // Without this read, the leftover failure would satisfy the first status check below even if
  // GetAntiAlias recorded nothing.
  failed->GetLastStatus();  // forget the creation's failure
  EXPECT_EQ(facade.GetAntiAlias(failed), 0);
  EXPECT_NE(failed->GetLastStatus(), Ok);
  EXPECT_EQ(facade.GetTextAntiAlias(failed), 0);
  EXPECT_NE(failed->GetLastStatus(), Ok);
  EXPECT_EQ(facade.GetInterpolationQuality(failed), 0);
  EXPECT_NE(failed->GetLastStatus(), Ok);
  // A surface whose creation failed is still an object that the caller has to release.
  facade.DeleteGraphics(&failed);
}

// With no surface there is no last status to record into, so a getter's 0 looks the same as "off";
// only the setters can report the mistake. They are given valid "on" values, so the refusal comes
// from the null surface.
TEST(ModeNullRules, NullSurfaceGettersAnswerZeroAndSettersRefuse) {
  QVGdiPlusImpl facade;
  EXPECT_EQ(facade.GetAntiAlias(nullptr), 0);
  EXPECT_EQ(facade.GetTextAntiAlias(nullptr), 0);
  EXPECT_EQ(facade.GetInterpolationQuality(nullptr), 0);
  EXPECT_EQ(facade.SetAntiAlias(nullptr, 1), Gdiplus::InvalidParameter);
  EXPECT_EQ(facade.SetTextAntiAlias(nullptr, 1), Gdiplus::InvalidParameter);
  EXPECT_EQ(facade.SetInterpolationQuality(nullptr, 2), Gdiplus::InvalidParameter);
}

TEST(FillAntiAliasFlag, StartsOnAndFollowsAnyNonZeroByte) {
  QVGdiPlusImpl facade;
  EXPECT_TRUE(facade.GetFillAntiAlias());
  // The 0 rows before 1 and 2 clear the flag, so each of those values has to switch it on by
  // itself.
  const struct {
    BYTE set;
    bool reads;
  } cases[] = {{0, false}, {1, true}, {0, false}, {2, true}, {0xFF, true}};
  for (const auto& c : cases) {
    facade.SetFillAntiAlias(c.set);
    // Cast because a BYTE would be streamed as a character, not as a number.
    EXPECT_EQ(facade.GetFillAntiAlias(), c.reads) << int(c.set);
  }
}

// The flag belongs to the facade, not to a surface or to other facades.
TEST(FillAntiAliasFlag, IsPerFacade) {
  // Both facades are alive at once, so a flag shared between them would make two read false after
  // one is changed.
  QVGdiPlusImpl one, two;
  one.SetFillAntiAlias(0);
  EXPECT_FALSE(one.GetFillAntiAlias());
  EXPECT_TRUE(two.GetFillAntiAlias());
}

}  // namespace
