// The one reader of content files: what it accepts, and the one form of every fault,
// "file: object/path: field: what is wrong".

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/scene/LoadError.h"

namespace {

using engine::JsonCursor;
using engine::JsonDocument;

enum class Wave { Sine, Square };
// Pairs each spelling in the content with its value. The fault for an unknown choice lists the
// names in this order: "sine, square".
constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine}, {"square", Wave::Square}};

// Turns a load into one string to compare: the fault's message, or "read" when nothing was thrown.
// Without a reader only the parsing is tried; with one, the root cursor is handed to it, so faults
// found while reading are caught as well. Exceptions other than LoadError pass through and fail
// the test.
std::string FaultOf(const std::string& text, const std::function<void(const JsonCursor&)>& read = {}) {
  try {
    const auto doc = JsonDocument::Parse(text, "f.json");
    if (read) read(doc->Root());
  } catch (const engine::LoadError& e) {
    return e.what();
  }
  return "read";
}

// Lists within lists, the innermost empty: a depth of 3 gives [[[]]].
std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

TEST(ContentFile, ParsesWithCommentsAndRefusesWhatIsNotJson) {
  EXPECT_EQ(FaultOf("// a note\n{ \"a\": 1 /* and another */ }"), "read");
  const std::string broken = FaultOf("{\n  \"a\": }");
  // The stray brace is the eighth character of the second line. Only the start of the message is
  // compared, as what follows is the JSON parser's own wording.
  EXPECT_EQ(broken.rfind("f.json: not valid JSON: parse error at line 2, column 8: syntax error", 0), 0u) << broken;
  EXPECT_EQ(FaultOf("").rfind("f.json: not valid JSON: ", 0), 0u);
}

TEST(ContentFile, ListsAndObjectsNestUpToTheLimit) {
  EXPECT_EQ(FaultOf(Nested(JsonDocument::kMaxDepth)), "read");
  EXPECT_EQ(FaultOf(Nested(JsonDocument::kMaxDepth + 1)), "f.json: lists and objects nest more than 1024 levels deep");
  // Far beyond the limit, where a reader that called itself once for each level could run out of
  // stack before it came to refuse the text.
  EXPECT_EQ(FaultOf(Nested(100000)), "f.json: lists and objects nest more than 1024 levels deep");
}

// A key written twice and a number beyond any range are faults of the value they spoil: the
// cursor that reaches it names its place.
TEST(ContentFile, SpoiltValuesAreFaultsWhereTheyAreRead) {
  // Walks to the volume of the second layer, which gives the path layers[1].volume in the faults
  // below.
  const auto layer = [](const JsonCursor& in) { in.Member("layers").Items()[1].Member("volume").Float(); };
  EXPECT_EQ(FaultOf(R"({"layers": [{}, {"volume": 1, "volume": 2}]})", layer),
            "f.json: layers[1].volume: \"volume\" is written twice in one object");
  EXPECT_EQ(FaultOf(R"({"layers": [{}, {"volume": 1e400}]})", layer),
            "f.json: layers[1].volume: the number 1e400 is beyond any range");
  // The value of "a" is spoilt too, but nothing reads it, so it is not reported. Items alone is
  // enough to meet the first bad entry of "b", and b[1] is not mentioned.
  EXPECT_EQ(FaultOf(R"({"a": -1e999, "b": [2e308, 3e308]})", [](const JsonCursor& in) { in.Member("b").Items(); }),
            "f.json: b[0]: the number 2e308 is beyond any range");
  // The reader does nothing, but it has to be passed: without one FaultOf never asks for the root,
  // and here the root is itself the spoilt value.
  EXPECT_EQ(FaultOf("1e400", [](const JsonCursor&) {}), "f.json: the number 1e400 is beyond any range");

  const auto doc = JsonDocument::Parse(R"({"a": 1, "b": {"c": 1, "c": 2}})", "f.json");
  // FirstFlaw finds the fault without a cursor having to reach it, and gives the place without the
  // file name in front.
  EXPECT_EQ(doc->FirstFlaw(), "b.c: \"c\" is written twice in one object");
  EXPECT_EQ(doc->Root().Member("a").Float(), 1.0f) << "an untouched value reads as written";
}

// One row of the table: the content, the reading that must fail on it, and the complete message
// expected.
struct Case {
  const char* name;
  const char* text;
  std::function<void(const JsonCursor&)> read;
  const char* fault;
};

// GoogleTest finds this by its argument type and uses it to show a parameter. Otherwise it would
// print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CursorFaults : public testing::TestWithParam<Case> {};

// The message is compared in full, so any change to its wording has to be made in the table as
// well.
TEST_P(CursorFaults, NameFileObjectAndField) { EXPECT_EQ(FaultOf(GetParam().text, GetParam().read), GetParam().fault); }

// 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it parses and fails
// only when read with Float. Named puts an object's path and a colon before the field, in place of
// states[0], and Labelled adds the component's type, as in "Door._speed". The long string is cut
// after 40 characters. The last argument makes each row's name part of its test's name, so the
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, CursorFaults,
    testing::Values(
        Case{"Missing", R"({})", [](const JsonCursor& in) { in.Member("layers"); }, "f.json: layers: missing"},
        Case{"NotAnObject", R"([1])", [](const JsonCursor& in) { in.Member("layers"); },
             "f.json: expected an object, got a list of 1 item"},
        Case{"UnknownKey", R"({"volume": 1, "volum": 2})", [](const JsonCursor& in) { in.KnownKeys({"volume"}); },
             "f.json: volum: unknown key (known: volume)"},
        Case{"Range", R"({"volume": 3})", [](const JsonCursor& in) { in.Float("volume", 1, 0, 1); },
             "f.json: volume: expected a number from 0 to 1, got 3"},
        Case{"AtLeast", R"({"speed": -1})", [](const JsonCursor& in) { in.Float("speed", 1, 0); },
             "f.json: speed: expected a number ≥ 0, got -1"},
        Case{"BeyondAFloat", R"({"speed": 1e39})", [](const JsonCursor& in) { in.Float("speed", 1); },
             "f.json: speed: expected a number within the range of a float, got 1e+39"},
        Case{"WholeNumber", R"({"count": 2.5})", [](const JsonCursor& in) { in.Integer("count", 1, 1, 64); },
             "f.json: count: expected a whole number from 1 to 64, got 2.5"},
        Case{"Choice", R"({"wave": "sinus"})", [](const JsonCursor& in) { in.Choice("wave", Wave::Sine, kWaves); },
             "f.json: wave: expected one of sine, square, got \"sinus\""},
        Case{"ListItem", R"({"at": [0, "up", 2]})", [](const JsonCursor& in) { in.Member("at").Floats(3); },
             "f.json: at[1]: expected a number, got \"up\""},
        Case{"ListLength", R"({"at": [0, 1]})", [](const JsonCursor& in) { in.Member("at").Floats(3); },
             "f.json: at: expected a list of 3 numbers, got a list of 2 items"},
        Case{"NamedObject", R"({"states": [{"name": "Walk", "speed": -1}]})",
             [](const JsonCursor& in) { in.Member("states").Items()[0].Named("states/Walk").Float("speed", 1, 0); },
             "f.json: states/Walk: speed: expected a number ≥ 0, got -1"},
        Case{"LabelledComponent", R"({"type": "Door", "_speed": "fast"})",
             [](const JsonCursor& in) { in.Named("Hero/Door").Labelled("Door").Member("_speed").Float(); },
             "f.json: Hero/Door: Door._speed: expected a number, got \"fast\""},
        Case{"LongString", R"({"name": 1, "tag": "a very long string that goes on and on and on"})",
             [](const JsonCursor& in) { in.Member("tag").Bool(); },
             "f.json: tag: expected true or false, got \"a very long string that goes on and on a...\""}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

TEST(ContentFile, OptionalMembersTakeTheirDefaults) {
  const auto doc = JsonDocument::Parse(R"({"volume": 0.5, "wave": "square"})", "f.json");
  const JsonCursor in = doc->Root();
  // 0.5 is exact in binary, so the values can be compared without a tolerance.
  EXPECT_EQ(in.Float("volume", 1, 0, 1), 0.5f);
  // There is no "pitch" in the text, so the second argument comes back. The same holds for "sweep"
  // and "tag" below.
  EXPECT_EQ(in.Float("pitch", 2, 0, 4), 2.0f);
  EXPECT_EQ(in.Choice("wave", Wave::Sine, kWaves), Wave::Square);
  EXPECT_EQ(in.Choice("sweep", Wave::Sine, kWaves), Wave::Sine);
  EXPECT_EQ(in.String("tag", "none"), "none");
  // Optional answers an absent key with something that tests false, where Member reports it as
  // missing.
  EXPECT_FALSE(in.Optional("tag"));
}

}  // namespace
