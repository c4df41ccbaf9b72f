// Data assets are records read by name from the content folder.

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"

namespace {

// Members hands the visitor each JSON key with the pointer to its member. The order of these calls
// is also the order in which an unknown-key fault lists the known keys, so swapping them changes
// the message expected below.
struct Prices {
  std::vector<int> Steps;
  std::string Currency;
  template <class V>
  static void Members(V& v) {
    v("Steps", &Prices::Steps);
    v("Currency", &Prices::Currency);
  }
};

TEST(DataAssets, LoadByNameAndNameTheFileAndMemberOnAFault) {
  engine::Assets assets(SNEAK_TEST_FIXTURES "/content");
  const auto prices = assets.LoadData<Prices>("Prices");
  EXPECT_EQ(prices.Steps, (std::vector<int>{100, 250, 600}));
  EXPECT_EQ(prices.Currency, "coins");

  try {
    assets.LoadData<Prices>("BadPrices");
    FAIL();
  } catch (const engine::LoadError& e) {
    // The fault is located by file and by path within it: Steps[1] is the second element, counted
    // from 0.
    const std::string what = e.what();
    EXPECT_NE(what.find("data/BadPrices.json"), std::string::npos) << what;
    EXPECT_NE(what.find("Steps[1]"), std::string::npos) << what;
  }
  EXPECT_THROW(assets.LoadData<Prices>("Missing"), engine::LoadError);
  try {
    assets.LoadData<Prices>("MisspeltPrices");
    FAIL() << "a data asset is content: a member the record does not have is a slip, not ignored";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(std::string(e.what()),
              SNEAK_TEST_FIXTURES "/content/data/MisspeltPrices.json: Stpes: unknown key (known: Steps, Currency)");
  }
}

TEST(ContentNames, OnlyPlainNamesInsideTheFolderAreRead) {
  // Two dots are refused only as a whole path part, so "a..b/c" passes while "data/../../x.json"
  // does not.
  for (const std::string inside : {"build.json", "scenes/Level1.json", "templates/Sub/Guard.json", "a..b/c"})
    EXPECT_TRUE(engine::Assets::IsInside(inside)) << inside;
  // The explicit length carries the last string past its NUL byte; built from the literal alone it
  // would end at "data/x".
  for (const std::string& outside : std::vector<std::string>{"", "/etc/passwd", "../secret.json", "data/../../x.json", "templates//etc/x.json",
                                    "./build.json", "scenes/", std::string("data/x\0.json", 11)})
    EXPECT_FALSE(engine::Assets::IsInside(outside)) << outside;

  // Every way in refuses them, whether the file is there or not.
  engine::Assets assets(SNEAK_TEST_FIXTURES "/content/data");
  // The root here is the data folder itself, so a leading "../" would step out of it into content.
  EXPECT_THROW(assets.ReadText("../build.json"), engine::LoadError);
  EXPECT_THROW(assets.Exists("../build.json"), engine::LoadError);
  EXPECT_THROW(assets.LoadData<Prices>("../data/Prices"), engine::LoadError);
  EXPECT_NO_THROW(assets.ReadText("Prices.json"));
}

}  // namespace
