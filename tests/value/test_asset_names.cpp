// Asset names as references print them: each registry lends its lookup by type; the
// scripts' and builtins' names are the value core's own.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runner/value/asset_names.h"

namespace {

const char* NameOfSeven(int32_t index) { return index == 7 ? "seven" : nullptr; }

// Puts back the lookup a test replaced, so the registry's own answers again.
class AssetNames : public ::testing::Test {
 protected:
  void TearDown() override { AssetNames_Register(ASSET_TYPE_TIMELINE, saved_); }
  AssetNameLookup saved_ = AssetNames_Lookup(ASSET_TYPE_TIMELINE);
};

// The lookup registered for a type answers for it; an index without an asset answers
// null, and negative indices never reach the lookup.
TEST_F(AssetNames, ARegisteredLookupNamesItsType) {
  ASSERT_TRUE(AssetNames_Register(ASSET_TYPE_TIMELINE, NameOfSeven));
  EXPECT_STREQ(Asset_GetName(ASSET_TYPE_TIMELINE, 7), "seven");
  EXPECT_EQ(Asset_GetName(ASSET_TYPE_TIMELINE, 8), nullptr);
  EXPECT_EQ(Asset_GetName(ASSET_TYPE_TIMELINE, -1), nullptr);
}

// Regression: the type comes from a reference value's payload, so it can be anything; a
// type that names no registry (type 12 included) reads no lookup and takes none.
TEST_F(AssetNames, TypesOfNoRegistryNameNothing) {
  for (const int32_t type : {static_cast<int32_t>(ASSET_TYPE_NONE), ASSET_TYPE_TILESET + 1, -1, 1000000, INT32_MIN}) {
    EXPECT_TRUE(AssetNames_Register(type, NameOfSeven)) << type;
    EXPECT_EQ(AssetNames_Lookup(type), nullptr) << type;
    EXPECT_EQ(Asset_GetName(type, 7), nullptr) << type;
  }
}

// Script names are the value core's: a registry cannot replace them.
TEST_F(AssetNames, ScriptNamesCannotBeReplaced) {
  AssetNames_Register(ASSET_TYPE_SCRIPT, NameOfSeven);
  EXPECT_EQ(AssetNames_Lookup(ASSET_TYPE_SCRIPT), nullptr);
  const char* name = Asset_GetName(ASSET_TYPE_SCRIPT, 7);
  EXPECT_TRUE(name == nullptr || std::string(name) != "seven");
}

}  // namespace
