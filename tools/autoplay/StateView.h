#pragma once
// StateView: one frame of the game as the state dump publishes it (every active object of the
// loaded scenes with its world position and its scripts' fields, and the game controller's
// section), read in process so the autoplayer sees what a dump would show without writing one.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace autoplay {

// A published value: numbers and switches as numbers, texts, vectors and lists of numbers.
using Value = std::variant<double, std::string, engine::Vec3, std::vector<double>>;

struct ObjectState {
  std::string name;
  engine::Vec3 position;
  std::vector<std::string> scripts;
  // "Script.field" -> value.
  std::map<std::string, Value, std::less<>> fields;
  // The live object, for pointing at it on screen (the automation's click does the same).
  const engine::SceneObject* object = nullptr;
  const engine::SceneObject* parent = nullptr;

  bool HasScript(std::string_view script) const;
  double Number(std::string_view key, double fallback = 0.0) const;
  std::string Text(std::string_view key) const;
  bool Flag(std::string_view key) const { return Number(key) != 0.0; }
};

class StateView {
 public:
  // Reads the engine's current state.
  void Capture(engine::Engine& engine);

  const std::vector<ObjectState>& Objects() const { return objects_; }
  std::vector<const ObjectState*> WithScript(std::string_view script) const;
  const ObjectState* FirstWithScript(std::string_view script) const;
  const ObjectState* Named(std::string_view name) const;
  // The children of `parent` that are shown.
  std::vector<const ObjectState*> ChildrenOf(const ObjectState& parent) const;
  // The game controller's section: gameLevel, levelScore, isPause, isLeveEnd.
  double GameNumber(std::string_view key, double fallback = 0.0) const;
  bool GameFlag(std::string_view key) const { return GameNumber(key) != 0.0; }

 private:
  std::vector<ObjectState> objects_;
  std::map<std::string, Value, std::less<>> game_;
};

}  // namespace autoplay
