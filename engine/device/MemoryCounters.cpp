#include "engine/device/MemoryCounters.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine {

long long MemoryCounters::ResidentBytes() {
  // statm holds sizes in pages: total, then resident.
  std::ifstream statm("/proc/self/statm");
  long long totalPages = 0;
  long long residentPages = 0;
  if (!(statm >> totalPages >> residentPages)) {
    return 0;
  }
  return residentPages * ::sysconf(_SC_PAGESIZE);
}

long long MemoryCounters::PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      // Skips the 6 characters of the label; the figure is in kilobytes, so 2048 gives 2097152
      // bytes.
      std::istringstream fields(line.substr(6));
      long long kilobytes = 0;
      fields >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

long long MemoryCounters::HeapInUseBytes() {
#ifdef __GLIBC__
  const struct mallinfo2 info = ::mallinfo2();
#else
  // Other C libraries (the web build's) have only the older call, whose int counts hold a page's
  // heap, which stays below 2 GiB.
  const struct mallinfo info = ::mallinfo();
#endif
  return static_cast<long long>(info.uordblks + info.hblkhd);
}

}  // namespace engine
