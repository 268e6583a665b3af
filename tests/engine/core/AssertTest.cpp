// ENGINE_ASSERT ends the program with its condition, message, file and line when a case the code
// rules out happens; a condition that holds costs nothing but its evaluation.

#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

#if ENGINE_ASSERTS

TEST(AssertDeathTest, AFalseConditionEndsTheProgramNamingItsPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int lanes = 4;
  EXPECT_DEATH(ENGINE_ASSERT(lanes == 3, "escape has three lanes"),
               "assertion failed: lanes == 3: escape has three lanes "
               "\\(.*tests/engine/core/AssertTest\\.cpp:[0-9]+\\)");
}

TEST(AssertTest, ATrueConditionIsEvaluatedOnceAndLetsTheCodeGoOn) {
  int evaluations = 0;
  ENGINE_ASSERT(++evaluations == 1, "evaluated once");
  EXPECT_EQ(evaluations, 1);
}

#else

TEST(AssertTest, OffTheConditionIsNotEvaluated) {
  int evaluations = 0;
  ENGINE_ASSERT(++evaluations == 1, "not evaluated");
  EXPECT_EQ(evaluations, 0);
}

#endif

}  // namespace
