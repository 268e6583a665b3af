#pragma once
// NativeMessageReceiver: a component that takes messages from a phone's native side, which knows
// the game only by object names. SendNativeMessage finds the active object of that name and hands
// the message to every receiver on it.

#include <string>

namespace engine {

class Engine;

class NativeMessageReceiver {
 public:
  virtual ~NativeMessageReceiver() = default;
  virtual void OnNativeMessage(const std::string& method, const std::string& argument) = 0;
};

// Returns false, with a log line, when no active object of that name holds a receiver.
bool SendNativeMessage(Engine& engine, const std::string& objectName, const std::string& method,
                       const std::string& argument);

}  // namespace engine
