/*
 * Delivers a native message by finding one active object by name and testing each of its
 * components for the receiver interface at run time.
 */
#include "engine/sdk/NativeMessageReceiver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

bool SendNativeMessage(Engine& engine, const std::string& objectName, const std::string& method,
                       const std::string& argument) {
  SceneObject* object = engine.Scenes().FindActiveObject(objectName);
  bool delivered = false;
  if (object) {
    for (const auto& component : object->Components()) {
      if (auto* receiver = dynamic_cast<NativeMessageReceiver*>(component.get())) {
        receiver->OnNativeMessage(method, argument);
        delivered = true;
      }
    }
  }
  // A missing object and an object without receivers both end here.
  if (!delivered)
    Log::Warning("Native message " + method + " has no receiver named " + objectName);
  return delivered;
}

}  // namespace engine
