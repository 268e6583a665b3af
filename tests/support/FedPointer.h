#pragma once
// Pointer events as the input tests write them down (a press, a move or a release at a point),
// and handing a list of them to a Pointer in order, as the engine does with the events that
// arrive between two frames.

#include <vector>

#include "engine/core/Pointer.h"

namespace testsupport {

struct Fed {
  char kind;  // 'p' press, 'm' move, 'r' release
  engine::Vec2 at;
};

inline void Feed(engine::Pointer& pointer, const std::vector<Fed>& fed) {
  for (const Fed& f : fed) {
    if (f.kind == 'p')
      pointer.Press(f.at);
    else if (f.kind == 'm')
      pointer.Move(f.at);
    else
      pointer.Release(f.at);
  }
}

}  // namespace testsupport
