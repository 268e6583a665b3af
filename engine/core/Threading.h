#pragma once
// Threading: whether this build of the engine can start threads. A page built without shared
// memory (a browser that is not cross-origin isolated cannot give it) has none; the modules that
// would use a thread do the same work on the frame loop instead.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool THREADS_AVAILABLE = false;
#else
inline constexpr bool THREADS_AVAILABLE = true;
#endif

}  // namespace engine
