// Text measured and laid out with DejaVu Sans, and the "{0}" formatting that labels use.

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Format.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::Rect;
using engine::TextAnchor;

class TextLayoutTest : public ::testing::Test {
 protected:
  // Loaded once and shared by the suite's tests, which all need this font file on the machine.
  static void SetUpTestSuite() { font = engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }
  static void TearDownTestSuite() { font.reset(); }
  static std::shared_ptr<engine::Font> font;
};

std::shared_ptr<engine::Font> TextLayoutTest::font;

TEST_F(TextLayoutTest, DigitsMeasureTheirAdvanceWidths) {
  // DejaVu Sans draws every digit 1303/2048 of an em wide.
  EXPECT_NEAR(engine::TextLayout::MeasureWidth(*font, "0123456789", 40.0f), 10 * 1303.0f / 2048.0f * 40.0f, 1e-3f);
  // The result is the width of the widest line, three digits or about 76.3, not the sum of all
  // five.
  EXPECT_NEAR(engine::TextLayout::MeasureWidth(*font, "12\n345", 40.0f), 3 * 1303.0f / 2048.0f * 40.0f, 1e-3f);
}

TEST_F(TextLayoutTest, LinesBreakAtSpacesToFitTheBox) {
  engine::TextLayout layout;
  const Rect box{{0, 0}, {300, 400}};
  layout.Build(*font, "Revive by watching this video.\nThe video will start in 5 seconds.", box, {40.0f});
  // The newline alone makes two lines, so a count above two shows that a sentence was wrapped as
  // well.
  EXPECT_GT(layout.LineCount(), 2);
  EXPECT_LE(layout.Width(), 300.0f);
  // With false the sentence stays on one line and runs past the box. Building again replaces the
  // earlier lines.
  layout.Build(*font, "Revive by watching this video.", box, {40.0f, TextAnchor::UpperLeft, false});
  EXPECT_EQ(layout.LineCount(), 1);
  EXPECT_GT(layout.Width(), 300.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineInTheBox) {
  engine::TextLayout layout;
  const Rect box{{-100, -50}, {100, 50}};
  // Two digits take about 25.4, so the first pen is near 74.6 when right-aligned and near -12.7
  // when centred.
  const float width = 2 * 1303.0f / 2048.0f * 20.0f;
  layout.Build(*font, "42", box, {20.0f, TextAnchor::MiddleRight});
  EXPECT_NEAR(layout.Glyphs().front().pen.x, 100.0f - width, 1e-3f);
  layout.Build(*font, "42", box, {20.0f, TextAnchor::MiddleCenter});
  EXPECT_NEAR(layout.Glyphs().front().pen.x, -width / 2, 1e-3f);
  layout.Build(*font, "42", box, {20.0f, TextAnchor::UpperLeft});
  // Here y grows upward: the first baseline lies one ascent below the box's top edge at 50.
  EXPECT_NEAR(layout.Glyphs().front().pen.y, 50.0f - font->Ascent(20.0f), 1e-3f);
}

TEST(Format, FillsNumberedPlaceholders) {
  struct Case {
    std::string got;
    const char* want;
  };
  // The number picks the argument, whatever the order in the text. Doubled braces become single
  // ones, and a placeholder with no matching argument or no closing brace stays as written.
  const Case cases[] = {
      {engine::Format("Level {0}", 3), "Level 3"},
      {engine::Format("+{0}", 5), "+5"},
      {engine::Format("{1} of {0}", 10, "seven"), "seven of 10"},
      {engine::Format("{0}", 0.1f), "0.1"},
      {engine::Format("{0:F2}", 2.5), "2.50"},
      {engine::Format("{{0}} is {0}", -1), "{0} is -1"},
      {engine::Format("{2} stays", 1), "{2} stays"},
      {engine::Format("{0", 1), "{0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
