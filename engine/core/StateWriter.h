#pragma once
// StateWriter: where scripts publish their fields for the state dump (--dump-state), so tests and
// bug reports can read a running game without knowing its classes.

#include <string_view>

#include "engine/core/Vec.h"

namespace engine {

class StateWriter {
 public:
  virtual ~StateWriter() = default;
  virtual void Field(std::string_view name, bool value) = 0;
  virtual void Field(std::string_view name, int value) = 0;
  virtual void Field(std::string_view name, long long value) = 0;
  virtual void Field(std::string_view name, float value) = 0;
  virtual void Field(std::string_view name, double value) = 0;
  virtual void Field(std::string_view name, std::string_view value) = 0;
  virtual void Field(std::string_view name, Vec2 value) = 0;
  virtual void Field(std::string_view name, Vec3 value) = 0;
  void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
};

}  // namespace engine
