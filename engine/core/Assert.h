#pragma once
// ENGINE_ASSERT(condition, message): states a case the program's own logic rules out (an index
// the code computed, a hook order the engine guarantees). When asserts are on and the condition is
// false, the program writes "assertion failed: <condition>: <message> (<file>:<line>)" to stderr
// and aborts, so the fault shows where it happens instead of as a wrong picture later.
//
// On where the build defines ENGINE_ASSERTS=1: the project's default for a tree with the tests
// (so the program those tests run, too), for the sanitizer build and for a debug build. Off in a
// release build without the tests, where the condition is not evaluated; code keeps its safe
// outcome after the assert for that build (check, log, return a usable value). Never for outside
// input (a file, a download, the command line, a script): that gets a log line and a safe outcome
// in every build.

#include <string_view>

namespace engine {

// Writes the assertion's line to stderr and aborts.
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message,
                               std::string_view file, int line);

}  // namespace engine

#if defined(ENGINE_ASSERTS) && ENGINE_ASSERTS
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)     \
               : ::engine::AssertFailed(#condition, (message), __FILE__, __LINE__))
#else
// The condition still has to compile, but is never evaluated.
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
