#pragma once
// MsgManager: the game's message bus. Scripts subscribe a callback to a message type while they are
// active; Send calls every callback of the type, the most recently added first.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "game/shell/GameMsg.h"

namespace game {

class MsgManager {
 public:
  using Callback = engine::Callback<void(const GameMsg&)>;

  // Appends `callback` to the type's list; an equal callback added twice is called twice.
  void Add(const std::string& msgType, const Callback& callback);
  // Removes the first equal callback of the type's list, if there is one.
  void Remove(const std::string& msgType, const Callback& callback);
  // Calls the type's callbacks from the last added to the first. Callbacks may add, remove or send
  // meanwhile: ones added are first called by the next Send, ones removed before their turn are
  // not called, and the walk never reads past the list.
  void Send(const GameMsg& msg);
  // Empties and drops every list; the bus is not used afterwards.
  void Destroy();

  std::size_t CountFor(const std::string& msgType) const;

 private:
  std::unique_ptr<std::map<std::string, std::vector<Callback>>> listenerDic_ =
      std::make_unique<std::map<std::string, std::vector<Callback>>>();
};

}  // namespace game
