// Tests of the record JSON reader and writer: members filled by name, zero values for what is
// missing or mistyped, numbers clamped, and hostile text refused without a crash.

#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/JsonDocument.h"

namespace engine {
namespace {

// Small records are read from JSON text and written back, and the results are compared as whole
// values. Each record lists its members in a Fields template that passes name and member pairs to
// a visitor, so the one list serves both reading and writing. Most initial values differ from zero
// or empty, which lets a test tell a member the reader reset from one it left alone. Tests of
// refused text create a LogCapture before the call and then check the result, the log and the
// record together.
struct Item {
  std::string id;
  std::string imgURL;
  std::optional<std::string> videoURL;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("imgURL", imgURL);
    v("videoURL", videoURL);
  }
  bool operator==(const Item&) const = default;
};

// updated starts at -1, so a record nobody has read into differs from one whose missing member was
// read as 0.
struct Catalogue {
  int updated = -1;
  std::vector<Item> moreGamesList;
  template <class V>
  void Fields(V& v) {
    v("updated", updated);
    v("moreGamesList", moreGamesList);
  }
  bool operator==(const Catalogue&) const = default;
};

// One member for each kind of value the tests cover. Every initial value differs from its zeroed
// state, so ExpectZeroed passes only if the reader has overwritten each member.
struct Everything {
  bool flag = true;
  int number = 5;
  std::int64_t big = 5;
  long long bigger = 5;
  unsigned char small = 5;
  float ratio = 5;
  double precise = 5;
  std::string text = "x";
  std::vector<int> ints = {5};
  std::vector<std::string> texts = {"x"};
  std::vector<std::vector<int>> grid = {{5}};
  Item nested{"x", "x", "x"};
  template <class V>
  void Fields(V& v) {
    v("flag", flag);
    v("number", number);
    v("big", big);
    v("bigger", bigger);
    v("small", small);
    v("ratio", ratio);
    v("precise", precise);
    v("text", text);
    v("ints", ints);
    v("texts", texts);
    v("grid", grid);
    v("nested", nested);
  }
  bool operator==(const Everything&) const = default;
};

struct Lists {
  std::vector<int> ints;
  std::vector<Item> items;
  template <class V>
  void Fields(V& v) {
    v("ints", ints);
    v("items", items);
  }
};

// Takes one literal into four numeric types at once. The members start at 1, so an expected 0
// cannot come from a member that was skipped.
struct Numbers {
  int i = 1;
  long long l = 1;
  unsigned char b = 1;
  float f = 1;
  template <class V>
  void Fields(V& v) {
    v("i", i);
    v("l", l);
    v("b", b);
    v("f", f);
  }
};

struct Empty {
  template <class V>
  void Fields(V&) {}
};

// Holds what JSON cannot carry: the bytes 0xFF and 0xFE, which never occur in UTF-8, and an
// infinite number.
struct Odd {
  std::string text = "ok \xff\xfe end";
  double value = std::numeric_limits<double>::infinity();
  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("value", value);
  }
};

void ExpectZeroed(const Everything& e) {
  EXPECT_FALSE(e.flag);
  EXPECT_EQ(e.number, 0);
  EXPECT_EQ(e.big, 0);
  EXPECT_EQ(e.bigger, 0);
  EXPECT_EQ(e.small, 0);
  EXPECT_EQ(e.ratio, 0.0f);
  EXPECT_EQ(e.precise, 0.0);
  EXPECT_EQ(e.text, "");
  EXPECT_TRUE(e.ints.empty());
  EXPECT_TRUE(e.texts.empty());
  EXPECT_TRUE(e.grid.empty());
  // Item{} has no videoURL at all, so the optional must end up without a value; an empty string in
  // it would fail here.
  EXPECT_EQ(e.nested, Item{});
}

TEST(JsonTest, FillsRecordsByMemberName) {
  // Both the outer record and the second item give their members in another order than Fields
  // does, and an unknown member holds nested values. Reading by position, or skipping only part of
  // an unknown value, would fail.
  const char* text = R"({
    "moreGamesList": [
      {"id": "com.example.game1", "imgURL": "imgs/game1.png", "videoURL": "videos/game1.mp4",
       "unknown": [1, {"deep": true}]},
      {"imgURL": "http://host/x.png", "id": "onstore-42"}
    ],
    "updated": 7,
    "extra": "ignored"
  })";
  Catalogue catalogue;
  ASSERT_TRUE(Json::Read(text, catalogue));
  const Catalogue expected{7,
                           {{"com.example.game1", "imgs/game1.png", "videos/game1.mp4"},
                            {"onstore-42", "http://host/x.png", std::nullopt}}};
  EXPECT_EQ(catalogue, expected);
}

TEST(JsonTest, MissingMembersReadAsZeroFalseOrEmpty) {
  Everything e;
  ASSERT_TRUE(Json::Read("{}", e));
  ExpectZeroed(e);
}

TEST(JsonTest, MembersOfTheWrongKindReadAsZero) {
  Everything e;
  // Kinds are not converted into each other: 1 is not true, true is not 1, and "12" is not parsed
  // as 12. The read as a whole still succeeds.
  ASSERT_TRUE(Json::Read(R"({"flag": 1, "number": "12", "big": true, "bigger": [3],
    "small": {}, "ratio": "1.5", "precise": null, "text": 12, "ints": {"0": 1},
    "texts": "abc", "grid": [1, 2], "nested": [1]})",
                         e));
  // The value of grid is an array, so its two elements are kept, but each is a number where a list
  // is wanted and reads as empty. Clearing it afterwards lets ExpectZeroed check the rest.
  EXPECT_EQ(e.grid, (std::vector<std::vector<int>>{{}, {}})) << "each element read on its own";
  e.grid.clear();
  ExpectZeroed(e);
}

TEST(JsonTest, ArrayElementsOfTheWrongKindReadAsZero) {
  Lists lists;
  ASSERT_TRUE(
      Json::Read(R"({"ints": [1, "2", null, 3.9, -3.9], "items": [{"id": "a"}, 5]})", lists));
  // Elements of the wrong kind become 0 in place, so later elements keep their index. Fractions
  // are cut toward zero: -3.9 gives -3, where rounding down would give -4.
  EXPECT_EQ(lists.ints, (std::vector<int>{1, 0, 0, 3, -3}));
  ASSERT_EQ(lists.items.size(), 2u);
  EXPECT_EQ(lists.items[0].id, "a");
  EXPECT_EQ(lists.items[1], Item{});
}

// One literal as it stands in the JSON, with the value expected from each of the four member
// types.
struct NumberCase {
  const char* json;
  int asInt;
  long long asInt64;
  unsigned char asByte;
  float asFloat;
};

class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberTest, NumbersClampToTheMembersRange) {
  Numbers numbers;
  // The literal is pasted in as text, so the parser meets every digit, including those of numbers
  // no C++ integer type here could hold.
  const std::string value = GetParam().json;
  ASSERT_TRUE(Json::Read(
      "{\"i\":" + value + ",\"l\":" + value + ",\"b\":" + value + ",\"f\":" + value + "}",
      numbers));
  EXPECT_EQ(numbers.i, GetParam().asInt);
  EXPECT_EQ(numbers.l, GetParam().asInt64);
  EXPECT_EQ(numbers.b, GetParam().asByte);
  EXPECT_FLOAT_EQ(numbers.f, GetParam().asFloat);
}

// A case's name from a number's text: "-2.75" is "Minus2Point75".
std::string Spelled(const std::string& text) {
  std::string name;
  for (char c : text)
    name += c == '-' ? "Minus" : c == '.' ? "Point" : std::string(1, c);
  return name;
}

// 1e300 fits a double but not a float; the float member must stop at this largest finite value and
// not become infinite.
constexpr float kFloatMax = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P(
    Values, JsonNumberTest,
    ::testing::Values(NumberCase{"42", 42, 42, 42, 42.0f}, NumberCase{"-1", -1, -1, 0, -1.0f},
                      NumberCase{"2.75", 2, 2, 2, 2.75f}, NumberCase{"-2.75", -2, -2, 0, -2.75f},
                      NumberCase{"2147483648", INT_MAX, 2147483648LL, 255, 2147483648.0f},
                      NumberCase{"-2147483649", INT_MIN, -2147483649LL, 0, -2147483649.0f},
                      NumberCase{"9223372036854775807", INT_MAX, LLONG_MAX, 255, 9.223372e18f},
                      NumberCase{"18446744073709551615", INT_MAX, LLONG_MAX, 255, 1.8446744e19f},
                      NumberCase{"-9223372036854775809", INT_MIN, LLONG_MIN, 0, -9.223372e18f},
                      NumberCase{"123456789012345678901234567890", INT_MAX, LLONG_MAX, 255,
                                 1.2345679e29f},
                      NumberCase{"1e300", INT_MAX, LLONG_MAX, 255, kFloatMax},
                      NumberCase{"-1e300", INT_MIN, LLONG_MIN, 0, -kFloatMax},
                      NumberCase{"1e-300", 0, 0, 0, 0.0f}),
    [](const auto& info) { return "Number" + Spelled(info.param.json); });

TEST(JsonTest, InvalidTextIsRefusedWithOneLogLineAndZeroesTheRecord) {
  // Covers broken syntax, bytes that are not UTF-8, an overlong encoding, half of a surrogate
  // pair, and 1e999, which is beyond even a double and so is refused, not clamped. The last text
  // needs its length of 9: without it the string would end before the NUL and be valid JSON.
  const std::vector<std::string> invalid = {
      "",
      "{",
      "{\"updated\": 1,}",
      "{'updated': 1}",
      "{\"updated\": 01}",
      "{\"a\": \"\xff\xfe\"}",
      "{\"a\": \"\xc0\xaf\"}",
      "{\"updated\": 1e999}",
      "{\"updated\": 1} trailing",
      "{\"a\": \"\\ud800\"}",
      std::string("{\"a\": 1}\0", 9),
  };
  for (const std::string& text : invalid) {
    // The record starts filled, so values left over from before a failed read would show in the
    // final comparison.
    Catalogue catalogue{3, {Item{"x", "y", "z"}}};
    std::string error;
    LogCapture log;
    EXPECT_FALSE(Json::Read(text, catalogue, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(log.Count("Json: cannot read JSON"), 1u) << text;
    EXPECT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_EQ(catalogue, (Catalogue{0, {}})) << text;
  }
}

TEST(JsonTest, TopLevelOfAnotherKindIsRefused) {
  for (const char* text : {"[]", "null", "12", "\"text\"", "true"}) {
    Catalogue catalogue{3, {}};
    LogCapture log;
    EXPECT_FALSE(Json::Read(text, catalogue)) << text;
    EXPECT_EQ(log.Count("not of the expected kind"), 1u) << text;
    EXPECT_EQ(catalogue.updated, 0) << text;
  }
  std::vector<Item> items;
  // The expected kind follows from the target: a vector takes a top-level array and refuses the
  // object that a record would accept.
  EXPECT_TRUE(Json::Read(R"([{"id": "a"}, {"id": "b"}])", items));
  EXPECT_EQ(items.size(), 2u);
  EXPECT_FALSE(Json::Read(R"({"id": "a"})", items));
}

TEST(JsonTest, HostileNestingIsRefusedWithoutDescending) {
  for (const std::string& open : {std::string("["), std::string("{\"a\":")}) {
    std::string text;
    // Nothing is ever closed, yet the error must be about depth: the limit has to be applied
    // before a parser recursing once per level could use up the stack.
    for (int i = 0; i < 100000; ++i) {
      text += open;
    }
    Catalogue catalogue;
    LogCapture log;
    EXPECT_FALSE(Json::Read(text, catalogue));
    EXPECT_TRUE(log.Contains("nested deeper than"));
    EXPECT_EQ(ParseJsonDocument(text), std::nullopt);
  }
  // Brackets inside strings do not count as nesting.
  Item item;
  ASSERT_TRUE(Json::Read("{\"id\": \"" + std::string(100000, '[') + "\\\"{\"}", item));
  // The id is 100000 brackets plus a quote and a brace. The quote is escaped, so a depth check
  // that took it for the end of the string would wrongly count the brace after it.
  EXPECT_EQ(item.id.size(), 100002u);
}

TEST(JsonTest, NestingUpToTheLimitIsRead) {
  std::string text = "{\"grid\": ";
  // The record's object is one level; the rest are arrays.
  for (int i = 1; i < Json::MAX_DEPTH; ++i) {
    // Adds MAX_DEPTH - 1 arrays, which together with the enclosing object makes exactly MAX_DEPTH
    // levels, the deepest text still accepted.
    text += "[";
  }
  for (int i = 1; i < Json::MAX_DEPTH; ++i) {
    text += "]";
  }
  text += "}";
  Everything e;
  EXPECT_TRUE(Json::Read(text, e));
  // The innermost arrays stand where an int is read, so they read as 0.
  EXPECT_EQ(e.grid, (std::vector<std::vector<int>>{{0}}));
}

TEST(JsonTest, RecordsRoundTripThroughWrite) {
  Everything e;
  e.flag = true;
  e.number = INT_MIN;
  // Far above 2^53, so the value would change if it passed through a double on its way out or
  // back.
  e.big = INT64_MAX;
  e.bigger = LLONG_MIN;
  e.small = 255;
  e.ratio = 0.1f;
  e.precise = 1.0 / 3.0;
  e.text = "quote \" backslash \\ line\n 最高分 \x01";
  e.ints = {1, -2, 3};
  e.texts = {"", "a"};
  e.grid = {{}, {1, 2}};
  e.nested = {"id", "img", std::nullopt};
  for (const JsonFormat format : {JsonFormat::Compact, JsonFormat::Indented}) {
    Everything back;
    ASSERT_TRUE(Json::Read(Json::Write(e, format), back));
    // The comparison is exact even for 0.1f and 1.0 / 3.0, so the writer must emit enough digits
    // to restore the same bits.
    EXPECT_EQ(back, e);
  }
}

TEST(JsonTest, WriteKeepsMemberOrderAndWritesEmptyRecordsAsObjects) {
  Catalogue catalogue{2, {Item{"a", "b", std::nullopt}}};
  // An optional without a value is written as null and not left out; reading null gives an
  // optional without a value again.
  EXPECT_EQ(Json::Write(catalogue),
            R"({"updated":2,"moreGamesList":[{"id":"a","imgURL":"b","videoURL":null}]})");
  EXPECT_EQ(Json::Write(Empty{}), "{}");
  EXPECT_EQ(Json::Write(std::vector<Empty>(2)), "[{},{}]");
}

TEST(JsonTest, WriteNeverFailsOnBytesThatAreNotUtf8OrOnNonFiniteNumbers) {
  const std::string written = Json::Write(Odd{});
  // Each bad byte is replaced by its own U+FFFD, the bytes EF BF BD, so two bad bytes give two of
  // them. Infinity becomes null.
  EXPECT_EQ(written, "{\"text\":\"ok \xEF\xBF\xBD\xEF\xBF\xBD end\",\"value\":null}");
  Odd back;
  EXPECT_TRUE(Json::Read(written, back));
}

TEST(JsonDocumentTest, ParsesDumpsAndTakesRecords) {
  std::optional<JsonDocument> document = ParseJsonDocument(R"({"b": 1, "a": [true]})");
  ASSERT_TRUE(document);
  EXPECT_EQ(DumpJsonDocument(*document), R"({"b":1,"a":[true]})");
  (*document)["settings"] = ToJsonDocument(Catalogue{4, {}});
  // Members keep the order in which they arrived: "b" stays before "a", and the newly assigned
  // "settings" goes last.
  EXPECT_EQ(DumpJsonDocument(*document),
            R"({"b":1,"a":[true],"settings":{"updated":4,"moreGamesList":[]}})");
  std::string error;
  LogCapture log;
  EXPECT_EQ(ParseJsonDocument("{nope", &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(log.Count("Json: cannot read JSON"), 1u);
}

}  // namespace
}  // namespace engine
