#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/HeapUse.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

const SceneBuilder* SceneRegistry::Find(const std::string& name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(builders_.size());
  for (const auto& [name, builder] : builders_)
    names.push_back(name);
  return names;
}

bool SceneHandle::IsValid() const {
  return Get() != nullptr;
}

// Ids come from a rising counter, so a handle to an unloaded scene does not start naming a later
// one. A default handle has id 0 like the kept scene, but its null manager makes it invalid.
Scene* SceneHandle::Get() const {
  return manager_ ? manager_->FindScene(id_) : nullptr;
}

std::string SceneHandle::Name() const {
  Scene* s = Get();
  return s ? s->Name() : std::string();
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), kept_(std::make_unique<Scene>(engine, 0, "KeepAcrossLoads")) {
  kept_->live_ = true;
}

SceneManager::~SceneManager() = default;

bool SceneManager::LoadScene(const std::string& name, LoadMode mode) {
  if (!registry_.Contains(name)) {
    Log::Error("no scene named '" + name + "' to load");
    return false;
  }
  pendingLoads_.push_back({name, mode});
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                                 LoadMode mode) {
  if (!registry_.Contains(name)) {
    Log::Error("no scene named '" + name + "' to load");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  // At least one frame, even if asyncLoadFrames is set to 0 or less.
  op->framesLeft_ = std::max(asyncLoadFrames, 1);
  asyncLoads_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(SceneHandle handle) {
  Scene* scene = handle.Get();
  if (!scene || scene == kept_.get())
    return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // Stored by id rather than by pointer, because the scene may already be gone when the queue is
  // worked through.
  pendingUnloads_.push_back({scene->Id(), op});
  return op;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadMode mode) {
  if (!registry_.Contains(name)) {
    Log::Error("no scene named '" + name + "' to load");
    return nullptr;
  }
  if (engine_.inFrame_) {
    // Building in the middle of a frame would pull objects out from under the frame's walks.
    Log::Warning("scene '" + name + "' requested mid-frame; it loads at the end of this frame");
    pendingLoads_.push_back({name, mode});
    return nullptr;
  }
  return Build(name, mode);
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  out.reserve(scenes_.size() + 1);
  for (const auto& s : scenes_)
    out.push_back(s.get());
  out.push_back(kept_.get());
  return out;
}

Scene* SceneManager::FindScene(int id) const {
  if (id == kept_->Id())
    return kept_.get();
  for (const auto& s : scenes_) {
    if (s->Id() == id)
      return s.get();
  }
  return nullptr;
}

Scene* SceneManager::FindSceneByName(const std::string& name) const {
  for (const auto& s : scenes_) {
    if (s->Name() == name)
      return s.get();
  }
  return nullptr;
}

namespace {
SceneObject* FindActiveIn(SceneObject& object, const std::string& name) {
  // An inactive object hides its whole subtree, so testing each object's own flag on the way down
  // is enough.
  if (!object.ActiveSelf())
    return nullptr;
  if (object.Name() == name)
    return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (SceneObject* found = FindActiveIn(*object.Child(i), name))
      return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* SceneManager::FindActiveObject(const std::string& name) const {
  for (Scene* scene : LoadedScenes()) {
    for (SceneObject* root : scene->Roots()) {
      if (SceneObject* found = FindActiveIn(*root, name))
        return found;
    }
  }
  return nullptr;
}

Scene* SceneManager::Build(const std::string& name, LoadMode mode) {
  const SceneBuilder* builder = registry_.Find(name);
  if (!builder)
    return nullptr;
  if (mode == LoadMode::Single) {
    // Unload erases the scene from scenes_, which is what ends this loop. The kept scene is not in
    // that list and so survives a Single load.
    while (!scenes_.empty())
      Unload(*scenes_.back());
  }
  scenes_.push_back(std::make_unique<Scene>(engine_, nextId_++, name));
  Scene& scene = *scenes_.back();
  (*builder)(scene);
  // Until this point the scene is not live, so adding components or switching objects in the
  // builder runs no hooks. Activation starts below, when the whole scene exists.
  scene.live_ = true;
  // Activating one root may destroy another or move it under a new parent. The Ref reads null for
  // a destroyed root, and the Parent() test skips one that is no longer a root.
  std::vector<Ref<SceneObject>> roots;
  for (SceneObject* r : scene.Roots())
    roots.emplace_back(r);
  for (const auto& ref : roots) {
    SceneObject* root = ref.Get();
    if (root && root->ActiveSelf() && root->Parent() == nullptr)
      Lifecycle::Activate(*root);
  }
  // A listener may cause this scene to be unloaded, so the result is looked up again through the
  // handle instead of using the reference.
  const SceneHandle handle(this, scene.Id());
  sceneLoaded.Invoke(handle, mode);
  return handle.Get();
}

void SceneManager::Unload(Scene& scene) {
  std::vector<Ref<SceneObject>> roots;
  for (SceneObject* r : scene.Roots())
    roots.emplace_back(r);
  for (const auto& ref : roots) {
    if (SceneObject* root = ref.Get())
      Lifecycle::Remove(*root);
  }
  scene.live_ = false;
  if (&scene == kept_.get()) {
    // The kept scene is emptied but not removed, so KeptScene() still has an object to return.
    scene.roots_.clear();
    return;
  }
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  if (it != scenes_.end()) {
    // Taken out of the list before it is destroyed at the end of this block, so lookups made while
    // its objects are being destroyed no longer find it.
    std::unique_ptr<Scene> doomed = std::move(*it);
    scenes_.erase(it);
  }
}

void SceneManager::FinishPending() {
  // Unloads first: a content scene is replaced by unloading the old one, then loading the new.
  std::vector<PendingUnload> unloads;
  unloads.swap(pendingUnloads_);
  const bool unloaded = !unloads.empty();
  for (auto& u : unloads) {
    if (Scene* scene = FindScene(u.sceneId))
      Unload(*scene);
    u.operation->Complete();
  }

  bool built = false;
  std::vector<std::shared_ptr<SceneLoadOperation>> loads = asyncLoads_;
  for (const auto& op : loads) {
    if (op->framesLeft_ > 0)
      --op->framesLeft_;
    const int total = std::max(asyncLoadFrames, 1);
    // Exactly 0.9 once the load is ready: callers compare against that value.
    op->SetProgress(op->framesLeft_ == 0 ? 0.9f
                                         : 0.9f * static_cast<float>(total - op->framesLeft_) /
                                               static_cast<float>(total));
    if (op->framesLeft_ > 0 || !op->allowSceneActivation)
      continue;
    asyncLoads_.erase(std::find(asyncLoads_.begin(), asyncLoads_.end(), op));
    if (Scene* scene = Build(op->sceneName_, op->mode_))
      op->handle_ = SceneHandle(this, scene->Id());
    built = true;
    op->Complete();
  }

  std::vector<PendingLoad> pending;
  pending.swap(pendingLoads_);
  for (const auto& p : pending)
    Build(p.name, p.mode);
  built = built || !pending.empty();
  // What the old scene held is free now and the new one has taken what it needs: the rest goes
  // back to the system instead of waiting in the heap for a load that may never want it. Not on
  // the frame of a scene change, though, which has the most to do already (the walk through the
  // heap can take ten milliseconds): on the next frame that changes none.
  returnFreedMemoryDue_ = returnFreedMemoryDue_ || unloaded;
  if (returnFreedMemoryDue_ && !unloaded && !built) {
    returnFreedMemoryDue_ = false;
    ReturnFreedMemory();
  }
}

void SceneManager::UnloadAll() {
  // The queues are dropped before the scenes go, and operations still waiting in them are not
  // completed here.
  pendingLoads_.clear();
  asyncLoads_.clear();
  pendingUnloads_.clear();
  while (!scenes_.empty())
    Unload(*scenes_.back());
  Unload(*kept_);
}

}  // namespace engine
