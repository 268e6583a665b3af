#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rendertest {
namespace {

using Lines = std::vector<std::string>;

// Every character is 10 pixels wide, whatever its byte length.
float TenPerCharacter(std::string_view run) {
  float width = 0;
  for (unsigned char c : run) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and add no width, so a Chinese
    // character of three bytes counts once.
    if ((c & 0xC0) != 0x80)
      width += 10.0f;
  }
  return width;
}

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  engine::TextWrapping wrapping;
  // A line may fill the width exactly: "最高分 Best" is 8 characters, 80 pixels, and the space at the
  // break is dropped. Closing punctuation never starts a line in the table, so 始 moves down with
  // its mark although it would fit.
  Lines expected;
};

const WrapCase kCases[] = {
    {"FitsOnOneLine", "Best 12m", 200, engine::TextWrapping::Wrap, {"Best 12m"}},
    {"BreaksAtSpaces",
     "Tap to jump now",
     60,
     engine::TextWrapping::Wrap,
     {"Tap to", "jump", "now"}},
    {"NewlinesAlwaysBreak", "Score\n12", 200, engine::TextWrapping::Wrap, {"Score", "12"}},
    {"NoWrapKeepsLongLines",
     "Tap to jump now",
     60,
     engine::TextWrapping::NoWrap,
     {"Tap to jump now"}},
    {"LongWordIsCut", "Leaderboard", 40, engine::TextWrapping::Wrap, {"Lead", "erbo", "ard"}},
    {"ChineseBreaksBetweenCharacters",
     "点击跳跃上下滑动",
     30,
     engine::TextWrapping::Wrap,
     {"点击跳", "跃上下", "滑动"}},
    {"ChinesePunctuationStaysWithItsCharacter",
     "点击开始！",
     40,
     engine::TextWrapping::Wrap,
     {"点击开", "始！"}},
    {"MixedScripts", "最高分 Best 12m", 80, engine::TextWrapping::Wrap, {"最高分 Best", "12m"}},
    {"MixedScriptsBreakAfterChinese",
     "最高分Best 12m",
     50,
     engine::TextWrapping::Wrap,
     {"最高分", "Best", "12m"}},
    {"EmptyLinesKept", "a\n\nb", 100, engine::TextWrapping::Wrap, {"a", "", "b"}},
    // A last word alone on its line takes the word before it down, where both fit.
    {"ALastWordTakesItsNeighbourDown",
     "Reward earned! You may close the ad.",
     330,
     engine::TextWrapping::Wrap,
     {"Reward earned! You may close", "the ad."}},
    {"ALastWordStaysAloneWhenItsNeighbourDoesNotFitBeside",
     "a b c jumps",
     60,
     engine::TextWrapping::Wrap,
     {"a b c", "jumps"}},
    {"ALastWordStaysAloneRatherThanLeaveOneAbove",
     "close the ad.",
     90,
     engine::TextWrapping::Wrap,
     {"close the", "ad."}},
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, GivesTheExpectedLines) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(engine::LayoutLines(c.text, c.width, c.wrapping, &TenPerCharacter), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Wrapping, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutTest, NoLineIsWiderThanTheRectangleUnlessOneCharacterIs) {
  const std::string text =
      "Tap a hiding place before the boss looks back! 在老板回头前点击藏身处！";
  // A width of 25 holds two characters, so this also covers words being cut.
  for (float width : {25.0f, 45.0f, 80.0f, 130.0f}) {
    for (const std::string& line :
         engine::LayoutLines(text, width, engine::TextWrapping::Wrap, &TenPerCharacter)) {
      EXPECT_FALSE(line.empty());
      EXPECT_TRUE(TenPerCharacter(line) <= width || TenPerCharacter(line) <= 10.0f)
          << "'" << line << "' at " << width;
    }
  }
}

TEST(TextLayoutTest, MalformedUtf8IsReplaced) {
  bool changed = false;
  // The last two bytes begin a three-byte character that never ends, and each becomes its own
  // question mark.
  EXPECT_EQ(engine::SanitizeUtf8("ok \xE6\x9C", changed), "ok ??");
  EXPECT_TRUE(changed);
  EXPECT_EQ(engine::SanitizeUtf8("\xC0\xAF", changed), "??");  // an overlong '/'
  EXPECT_TRUE(changed);
  EXPECT_EQ(engine::SanitizeUtf8("最高分 Best", changed), "最高分 Best");
  // The flag was true from the call before, so valid text must actively reset it.
  EXPECT_FALSE(changed);
}

}  // namespace
}  // namespace rendertest
