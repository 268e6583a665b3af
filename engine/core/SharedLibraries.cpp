#include "engine/core/SharedLibraries.h"

#include <dlfcn.h>

namespace engine {

std::optional<SharedLibraries> SharedLibraries::Open(const std::vector<std::string>& files,
                                                     std::string& error) {
#ifdef __EMSCRIPTEN__
  // A page is one program linked whole: there is nothing to load beside it (emscripten's dlopen
  // would end the page rather than fail), so the callers go on as without the library.
  if (!files.empty()) {
    error = "cannot load " + files.front() + " (a page loads no libraries)";
    return std::nullopt;
  }
#endif
  std::vector<void*> handles;
  for (const std::string& file : files) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* reason = dlerror();
      error = "cannot load " + file + " (" + (reason ? reason : "unknown reason") + ")";
      for (void* opened : handles)
        dlclose(opened);
      return std::nullopt;
    }
    handles.push_back(handle);
  }
  return SharedLibraries(std::move(handles));
}

void* SharedLibraries::Symbol(const char* name) const {
  for (void* handle : handles_) {
    if (void* symbol = dlsym(handle, name))
      return symbol;
  }
  return nullptr;
}

void SharedLibraries::Close() {
  // Function pointers already found dangle after this.
  for (void* handle : handles_)
    dlclose(handle);
  handles_.clear();
}

}  // namespace engine
