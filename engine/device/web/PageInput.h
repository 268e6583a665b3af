#pragma once
// PageInput: what the browser tells a page of its player's input. A phone or tablet (a touch
// screen as the only pointer, no hover) is taken to have no keyboard; any other device (a mouse or
// touchpad) to have one.

namespace engine {

class PageInput {
 public:
  static bool HasKeyboard();
};

}  // namespace engine
