// Case names: what GoogleTest accepts (ASCII letters, digits and '_'), the same for the
// same words, distinct for distinct Chinese words, and independent of the case's place.
#include <gtest/gtest.h>

#include "case_names.h"

namespace lb {
namespace {

TEST(用例名, WordsBecomeStableNamesGoogleTestAccepts) {
  struct 例 {
    const char* 词;
    const char* 名;
  };
  const 例 例表[] = {
      {"a colour (nan)", "a_colour_nan"},
      {"armatures/effect_美须藤.json", "armatures_effect_U7F8EU987BU85E4_json"},
      {"Obj_Z射线僵尸", "Obj_ZU5C04U7EBFU50F5U5C38"},
      {"  --  ", "unnamed"},
      {"", "unnamed"},
  };
  for (const 例& c : 例表) EXPECT_EQ(用例名(c.词), c.名) << c.词;
  // Chinese words of the same length stay apart.
  EXPECT_NE(用例名("路障僵尸"), 用例名("铁桶僵尸"));
}

}  // namespace
}  // namespace lb
