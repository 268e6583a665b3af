/*
 * Opens a group of shared libraries as one unit and looks functions up by name into typed
 * pointers. A name that no library has leaves its pointer null and joins a list the caller can
 * report, so lookups can run in a row and be checked once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/SharedLibraries.h"

namespace engine {
namespace {

TEST(SharedLibraries, FindsFunctionsInAnyOpenLibraryAndNamesTheOnesNoneHas) {
  std::string error;
  // The C and maths libraries, one function from each: a name is looked up in every library.
  auto libraries = SharedLibraries::Open({"libc.so.6", "libm.so.6"}, error);
  ASSERT_TRUE(libraries) << error;
  decltype(&std::strlen) length = nullptr;
  double (*cube)(double) = nullptr;
  void (*absent)() = nullptr;
  libraries->Find("strlen", length);
  libraries->Find("cbrt", cube);
  EXPECT_TRUE(libraries->Missing().empty()) << libraries->Missing();
  ASSERT_NE(length, nullptr);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(length("four"), 4u);
  EXPECT_DOUBLE_EQ(cube(27.0), 3.0);

  // Both lookups share one pointer, which stays null; the failed names are joined in lookup order.
  libraries->Find("bossdash_no_such_function", absent);
  libraries->Find("bossdash_nor_this_one", absent);
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(libraries->Missing(), "bossdash_no_such_function, bossdash_nor_this_one");
  libraries->Close();
}

TEST(SharedLibraries, OpensAllOrNoneAndSaysWhichFileFailed) {
  std::string error;
  EXPECT_FALSE(SharedLibraries::Open({"libc.so.6", "libbossdash-absent.so.0"}, error));
  // rfind from position 0 can match only at the very start, so this is a prefix test: the loader's
  // own reason after the bracket may vary.
  EXPECT_EQ(error.rfind("cannot load libbossdash-absent.so.0 (", 0), 0u) << error;
}

}  // namespace
}  // namespace engine
