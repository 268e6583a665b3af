#include "game/shell/MsgManager.h"

#include <algorithm>

namespace game {

void MsgManager::Add(const std::string& msgType, const Callback& callback) {
  if (!listenerDic_)
    return;
  (*listenerDic_)[msgType].push_back(callback);
}

void MsgManager::Remove(const std::string& msgType, const Callback& callback) {
  if (!listenerDic_)
    return;
  auto it = listenerDic_->find(msgType);
  if (it == listenerDic_->end())
    return;
  auto& list = it->second;
  auto found = std::find(list.begin(), list.end(), callback);
  if (found != list.end())
    list.erase(found);
}

void MsgManager::Send(const GameMsg& msg) {
  if (!listenerDic_)
    return;
  auto it = listenerDic_->find(msg.type);
  if (it == listenerDic_->end() || it->second.empty())
    return;
  // The callbacks present when the dispatch begins are called from the back. One removed by an
  // earlier callback of the same dispatch is skipped rather than called through a shifted list,
  // and one added meanwhile waits for the next Send.
  const std::string type = msg.type;
  const std::vector<Callback> snapshot = it->second;
  for (std::size_t i = snapshot.size(); i-- > 0;) {
    if (!listenerDic_)
      return;
    auto current = listenerDic_->find(type);
    if (current == listenerDic_->end())
      return;
    const auto& list = current->second;
    if (std::find(list.begin(), list.end(), snapshot[i]) == list.end())
      continue;
    snapshot[i](msg);
  }
}

void MsgManager::Destroy() {
  if (!listenerDic_)
    return;
  for (auto& [type, list] : *listenerDic_)
    list.clear();
  listenerDic_->clear();
  listenerDic_.reset();
}

std::size_t MsgManager::CountFor(const std::string& msgType) const {
  if (!listenerDic_)
    return 0;
  auto it = listenerDic_->find(msgType);
  return it == listenerDic_->end() ? 0 : it->second.size();
}

}  // namespace game
