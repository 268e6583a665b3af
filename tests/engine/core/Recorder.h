#pragma once
// A script that writes every hook it hears into a shared journal, for lifecycle-order tests.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::SceneScript {
  ENGINE_COMPONENT(Recorder)
 public:
  Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnBegin() override { Note("begin"); }
  void Tick() override {
    if (logTicks)
      Note("tick");
  }
  void OnDeactivate() override { Note("deactivate"); }
  void OnRemove() override { Note("remove"); }

  bool logTicks = false;

 private:
  void Note(const char* hook) { journal_->push_back(tag_ + ":" + hook); }
  Journal* journal_;
  std::string tag_;
};

}  // namespace enginetest
