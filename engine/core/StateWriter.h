#pragma once
// StateWriter: where scripts publish their fields for the state dump (--dump-state), so tests and
// bug reports can read a running game without knowing its classes.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // Nested values. Inside an array, names are ignored.
  virtual void BeginObject(std::string_view name) = 0;
  virtual void EndObject() = 0;
  virtual void BeginArray(std::string_view name) = 0;
  virtual void EndArray() = 0;
};

// Named sections of the state dump that systems outside the engine fill (the game controller,
// analytics, the phone services). Provided as an engine service.
class StateSections {
 public:
  using Writer = std::function<void(StateWriter&)>;
  void Register(std::string name, Writer writer) {
    for (auto& [n, w] : sections_) {
      if (n == name) {
        w = std::move(writer);
        return;
      }
    }
    sections_.emplace_back(std::move(name), std::move(writer));
  }
  const std::vector<std::pair<std::string, Writer>>& All() const { return sections_; }

 private:
  std::vector<std::pair<std::string, Writer>> sections_;
};

}  // namespace engine
