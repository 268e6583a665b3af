/*
 * Collects the engine's state into one JSON tree and returns it as text or replaces a file with
 * it. DumpState walks the loaded scenes and, through DumpObject, their active objects; scripts and
 * registered sections describe themselves by calling a JsonStateWriter, which puts the values into
 * the tree. Settings and recent log lines are added last. WriteStateFile stores the same text.
 */
#include "app/StateDump.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneScript.h"
#include "engine/core/StateWriter.h"
#include "engine/io/SettingsStore.h"

namespace app {
namespace {

using nlohmann::json;

json VecJson(engine::Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

// Builds JSON from StateWriter calls: objects and arrays nest on a stack.
class JsonStateWriter final : public engine::StateWriter {
 public:
  // The writer only points into the caller's JSON, so root must outlive it. The last pointer on
  // the stack is the container being filled.
  explicit JsonStateWriter(json& root) { stack_.push_back(&root); }

  void Field(std::string_view name, bool v) override { Put(name, v); }
  void Field(std::string_view name, int v) override { Put(name, v); }
  void Field(std::string_view name, long long v) override { Put(name, v); }
  void Field(std::string_view name, float v) override { Put(name, v); }
  void Field(std::string_view name, double v) override { Put(name, v); }
  void Field(std::string_view name, std::string_view v) override { Put(name, std::string(v)); }
  void Field(std::string_view name, engine::Vec2 v) override { Put(name, json::array({v.x, v.y})); }
  void Field(std::string_view name, engine::Vec3 v) override { Put(name, VecJson(v)); }
  void BeginObject(std::string_view name) override { stack_.push_back(&Put(name, json::object())); }
  void EndObject() override { Pop(); }
  void BeginArray(std::string_view name) override { stack_.push_back(&Put(name, json::array())); }
  void EndArray() override { Pop(); }

 private:
  // In an array the name is dropped and the value appended; in an object a repeated name replaces
  // the earlier value. The returned reference can go on the stack because a parent is not changed
  // while its child is open, so nothing moves the child.
  json& Put(std::string_view name, json value) {
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
      return top.back();
    }
    json& slot = top[std::string(name)];
    slot = std::move(value);
    return slot;
  }
  void Pop() {
    // The root stays on the stack even after one End call too many, so Put has a container to
    // write to.
    if (stack_.size() > 1)
      stack_.pop_back();
  }
  std::vector<json*> stack_;
};

void DumpObject(engine::SceneObject& object, json& out) {
  // Returning here leaves out the whole subtree, children included.
  if (!object.ActiveSelf())
    return;
  json o;
  o["path"] = object.GetScene().Name() + ":" + object.Path();
  o["position"] = VecJson(object.GetTransform().Position());
  json scripts = json::array();
  json fields = json::object();
  for (const auto& c : object.Components()) {
    auto* script = dynamic_cast<engine::SceneScript*>(c.get());
    if (!script)
      continue;
    scripts.push_back(script->TypeName());
    json published = json::object();
    JsonStateWriter writer(published);
    script->PublishFields(writer);
    // A script that publishes nothing is still listed under scripts but gets no entry in fields.
    if (!published.empty())
      fields[script->TypeName()] = std::move(published);
  }
  o["scripts"] = std::move(scripts);
  if (!fields.empty())
    o["fields"] = std::move(fields);
  out.push_back(std::move(o));
  for (engine::SceneObject* child : object.Children())
    DumpObject(*child, out);
}

}  // namespace

std::string DumpState(engine::Engine& engine) {
  json root;
  root["frame"] = engine.GetTime().FrameCount();
  root["time"] = engine.GetTime().TimeSinceStart();
  json scenes = json::array();
  json objects = json::array();
  for (engine::Scene* scene : engine.Scenes().LoadedScenes()) {
    // The kept scene is listed only while it holds objects.
    if (scene == &engine.Scenes().KeptScene() && scene->RootCount() == 0)
      continue;
    scenes.push_back(scene->Name());
    for (engine::SceneObject* r : scene->Roots())
      DumpObject(*r, objects);
  }
  root["scenes"] = std::move(scenes);
  // These keys exist even when no section fills them, so a reader of the dump can rely on them.
  root["game"] = json::object();
  root["analytics"] = json::array();
  root["sdk"] = json::array();
  if (auto* sections = engine.Find<engine::StateSections>()) {
    for (const auto& [name, writer] : sections->All()) {
      json section = json::object();
      JsonStateWriter w(section);
      writer(w);
      // A section that wrote one array under its own name is that array.
      if (section.size() == 1 && section.contains(name))
        section = section[name];
      root[name] = std::move(section);
    }
  }
  json settings = json::object();
  if (auto* store = engine.Find<engine::SettingsStore>()) {
    for (const auto& e : store->Entries()) {
      if (const int* i = std::get_if<int>(&e.value)) {
        settings[e.key] = *i;
      } else {
        settings[e.key] = std::get<std::string>(e.value);
      }
    }
  }
  root["settings"] = std::move(settings);
  root["objects"] = std::move(objects);
  json log = json::array();
  for (const auto& line : engine::Log::Recent())
    log.push_back(line.text);
  root["log"] = std::move(log);
  // Invalid UTF-8 in a name or log line is replaced; the library's default would throw and lose
  // the dump.
  return root.dump(2, ' ', false, json::error_handler_t::replace);
}

bool WriteStateFile(engine::Engine& engine, const std::string& file) {
  // The temporary file lies beside the target, so the rename stays within one folder. A failure
  // before it leaves the old file as it was.
  const std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out)
      return false;
    out << DumpState(engine) << '\n';
    if (!out.flush())
      return false;
  }
  return std::rename(tmp.c_str(), file.c_str()) == 0;
}

}  // namespace app
