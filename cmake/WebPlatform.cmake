# The web platform: the same program built to WebAssembly with emscripten for a page in a browser.
# Configured with emcmake (emscripten's CMake toolchain); BOSSDASH_WEB_LIBRARIES names the folder
# the libraries were built into from Debian's source packages (scripts/lib/web-libraries), and
# BOSSDASH_WEB_ASSETS the assets folder the page carries (drawn by the host's assetgen, with the
# font subset beside them). scripts/web does all of this.
#
# emscripten's own library "ports" (-sUSE_SDL=2 and the like) download from the internet and are
# never used: every library comes from the folder above, found before emscripten's sysroot.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "BOSSDASH_PLATFORM=web is configured with emscripten: emcmake cmake ...")
endif()

set(BOSSDASH_WEB_LIBRARIES "" CACHE PATH "The libraries built for the web (scripts/lib/web-libraries)")
set(BOSSDASH_WEB_ASSETS "" CACHE PATH "The assets folder the page carries")
# Off: the page runs on one thread, the picture decodes inside the loading frames (measured faster
# in a browser, and served without cross-origin isolation). On: the decode workers run on threads.
option(BOSSDASH_WEB_THREADS "Run the page's decode workers on threads" OFF)
foreach(folder BOSSDASH_WEB_LIBRARIES BOSSDASH_WEB_ASSETS)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${folder} must name a folder (scripts/web sets it)")
  endif()
endforeach()

# The tests, benchmarks, asset generator, package and fuzzers are the desktop build's.
foreach(off BOSSDASH_BUILD_TESTS BOSSDASH_BUILD_BENCH BOSSDASH_BUILD_ASSETS BOSSDASH_SANITIZE
        BOSSDASH_BUILD_FUZZERS BOSSDASH_HARDENING)
  set(${off} OFF CACHE BOOL "" FORCE)
endforeach()

# The libraries' folder comes first, for packages (CMake config files), pkg-config and headers.
list(PREPEND CMAKE_FIND_ROOT_PATH "${BOSSDASH_WEB_LIBRARIES}")
list(PREPEND CMAKE_PREFIX_PATH "${BOSSDASH_WEB_LIBRARIES}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${BOSSDASH_WEB_LIBRARIES}/lib/pkgconfig:${BOSSDASH_WEB_LIBRARIES}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# emscripten's libc++ has the coroutine library only as the experimental one (engine/core/TimedTask.h),
# which its compiler warns about at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Threads need shared memory, which every object of the program (the libraries' too, which is why
# scripts/lib/web-libraries is told the same) must be compiled for.
if(BOSSDASH_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()
