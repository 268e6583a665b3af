#include "engine/device/web/PageInput.h"

#include <emscripten.h>

namespace engine {
namespace {

// "any-pointer: fine" holds where a mouse or touchpad is there, also beside a touch screen.
EM_JS(int, PageHasFinePointer, (),
      { return window.matchMedia && window.matchMedia('(any-pointer: fine)').matches ? 1 : 0; });

}  // namespace

bool PageInput::HasKeyboard() {
  return PageHasFinePointer() != 0;
}

}  // namespace engine
