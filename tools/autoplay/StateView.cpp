/*
 * Copies the live scenes into a flat list of records that can be searched by script, name or
 * parent. Capture walks each loaded scene from its roots, and the scripts it meets publish their
 * fields through a FlatWriter, which files them under one text key each. The game section takes
 * the same way into a map of its own. Searches return pointers into the captured list, so these
 * hold only until the next Capture, which empties it.
 */
#include "StateView.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"
#include "engine/core/StateWriter.h"

namespace autoplay {
namespace {

// Flattens StateWriter calls into "prefix.name" keys; arrays of numbers become lists.
class FlatWriter final : public engine::StateWriter {
 public:
  FlatWriter(std::map<std::string, Value, std::less<>>& out, std::string prefix)
      : out_(out), prefix_(std::move(prefix)) {}

  // Switches and whole numbers are stored as doubles too, so Number and Flag read them all alike;
  // whole numbers beyond 2^53 may be rounded.
  void Field(std::string_view name, bool v) override { Put(name, v ? 1.0 : 0.0); }
  void Field(std::string_view name, int v) override { Put(name, static_cast<double>(v)); }
  void Field(std::string_view name, long long v) override { Put(name, static_cast<double>(v)); }
  void Field(std::string_view name, float v) override { Put(name, static_cast<double>(v)); }
  void Field(std::string_view name, double v) override { Put(name, v); }
  void Field(std::string_view name, std::string_view v) override { Put(name, std::string(v)); }
  void Field(std::string_view name, engine::Vec2 v) override { Put(name, engine::Vec3(v, 0.0f)); }
  void Field(std::string_view name, engine::Vec3 v) override { Put(name, v); }
  void BeginObject(std::string_view name) override { nested_.push_back(std::string(name)); }
  void EndObject() override {
    if (!nested_.empty())
      nested_.pop_back();
  }
  // While array_ holds a key, Put appends to that list instead of making new fields. The list is
  // made at once, so an empty array still leaves its key.
  void BeginArray(std::string_view name) override {
    array_ = Key(name);
    out_[array_] = std::vector<double>{};
  }
  void EndArray() override { array_.clear(); }

 private:
  std::string Key(std::string_view name) const {
    // The prefix brings its own dot: prefix "Level2.", open object "hits" and name "left" give
    // "Level2.hits.left".
    std::string key = prefix_;
    for (const std::string& n : nested_)
      key += n + ".";
    return key + std::string(name);
  }
  void Put(std::string_view name, Value v) {
    if (!array_.empty()) {
      // Inside an array the names are ignored, and texts and vectors are dropped because the list
      // holds only numbers.
      if (const double* d = std::get_if<double>(&v))
        std::get<std::vector<double>>(out_[array_]).push_back(*d);
      return;
    }
    // A repeated key overwrites, so of two scripts of one type on an object the later one's values
    // remain.
    out_[Key(name)] = std::move(v);
  }

  std::map<std::string, Value, std::less<>>& out_;
  std::string prefix_;
  std::vector<std::string> nested_;
  std::string array_;
};

void Collect(const engine::SceneObject& object, std::vector<ObjectState>& out) {
  // Returning here leaves out the whole subtree, so children of an inactive object are not listed
  // even if active themselves.
  if (!object.ActiveSelf())
    return;
  ObjectState s;
  s.name = object.Name();
  s.position = object.GetTransform().Position();
  s.object = &object;
  s.parent = object.Parent();
  for (const auto& c : object.Components()) {
    auto* script = dynamic_cast<engine::SceneScript*>(c.get());
    if (!script)
      continue;
    s.scripts.emplace_back(script->TypeName());
    FlatWriter writer(s.fields, std::string(script->TypeName()) + ".");
    script->PublishFields(writer);
  }
  // Added before its children, so a parent stands ahead of its descendants and the First and Named
  // searches meet it first.
  out.push_back(std::move(s));
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    Collect(*object.Child(i), out);
}

}  // namespace

bool ObjectState::HasScript(std::string_view script) const {
  for (const std::string& s : scripts) {
    if (s == script)
      return true;
  }
  return false;
}

double ObjectState::Number(std::string_view key, double fallback) const {
  auto it = fields.find(key);
  if (it == fields.end())
    return fallback;
  // A key that holds a text, vector or list also gives the fallback; a text such as "3" is not
  // converted.
  const double* d = std::get_if<double>(&it->second);
  return d ? *d : fallback;
}

std::string ObjectState::Text(std::string_view key) const {
  auto it = fields.find(key);
  if (it == fields.end())
    return {};
  const std::string* s = std::get_if<std::string>(&it->second);
  return s ? *s : std::string();
}

void StateView::Capture(engine::Engine& engine) {
  objects_.clear();
  game_.clear();
  for (engine::Scene* scene : engine.Scenes().LoadedScenes()) {
    for (engine::SceneObject* root : scene->Roots())
      Collect(*root, objects_);
  }
  // Without this service, or without a "game" section, the map stays empty and GameNumber returns
  // its fallback.
  if (auto* sections = engine.Find<engine::StateSections>()) {
    for (const auto& [name, writer] : sections->All()) {
      if (name != "game")
        continue;
      FlatWriter w(game_, "");
      writer(w);
    }
  }
}

std::vector<const ObjectState*> StateView::WithScript(std::string_view script) const {
  std::vector<const ObjectState*> out;
  for (const ObjectState& o : objects_) {
    if (o.HasScript(script))
      out.push_back(&o);
  }
  return out;
}

const ObjectState* StateView::FirstWithScript(std::string_view script) const {
  for (const ObjectState& o : objects_) {
    if (o.HasScript(script))
      return &o;
  }
  return nullptr;
}

const ObjectState* StateView::Named(std::string_view name) const {
  for (const ObjectState& o : objects_) {
    if (o.name == name)
      return &o;
  }
  return nullptr;
}

std::vector<const ObjectState*> StateView::ChildrenOf(const ObjectState& parent) const {
  std::vector<const ObjectState*> out;
  for (const ObjectState& o : objects_) {
    // The null test keeps root objects from matching a record whose own object pointer is null.
    if (o.parent && o.parent == parent.object)
      out.push_back(&o);
  }
  return out;
}

double StateView::GameNumber(std::string_view key, double fallback) const {
  auto it = game_.find(key);
  if (it == game_.end())
    return fallback;
  const double* d = std::get_if<double>(&it->second);
  return d ? *d : fallback;
}

}  // namespace autoplay
