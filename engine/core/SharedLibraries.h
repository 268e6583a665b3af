#pragma once
// SharedLibraries: shared libraries opened at run time and the functions found in them, for the
// backends that load a library when first needed instead of linking it (the video module's
// FFmpeg, the sound device's SDL2_mixer), so a start never pays for resolving them. Libraries stay
// loaded for the rest of the process unless Close is called: decoders and mixer threads may
// outlive any one user, and unloading buys nothing in a game.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class SharedLibraries {
 public:
  // Opens every file (found the way the dynamic linker finds libraries), all or none: nothing,
  // and "cannot load FILE (REASON)" in `error`, when one cannot be opened. A page (WebAssembly)
  // opens none.
  static std::optional<SharedLibraries> Open(const std::vector<std::string>& files,
                                             std::string& error);

  // Points `slot` at the function `name` from the first library that has it; a name none has is
  // added to Missing() and leaves `slot` as it was.
  template <typename Function>
  void Find(const char* name, Function& slot) {
    if (void* symbol = Symbol(name))
      slot = reinterpret_cast<Function>(symbol);
    else
      missing_ += missing_.empty() ? name : std::string(", ") + name;
  }
  // The names Find did not find, comma-separated; empty when it found every one.
  const std::string& Missing() const { return missing_; }

  // Unloads every library, for a caller that gives up on them (a function is missing).
  void Close();

 private:
  explicit SharedLibraries(std::vector<void*> handles) : handles_(std::move(handles)) {}
  void* Symbol(const char* name) const;

  std::vector<void*> handles_;
  std::string missing_;
};

}  // namespace engine
