#pragma once
// ButtonInput: a set of named buttons, the keys of the keyboard or the buttons of the game
// controllers: which are held, which went down this frame and which came up this frame. Names
// are lower case ("space", "left shift"; "a", "dpup").
//
// Like the pointer, events fed at any time take effect at the start of the next frame, in order,
// so a key that goes down and up between two frames is seen both to go down and to come up.

#include <set>
#include <string>
#include <vector>

namespace engine {

class ButtonInput {
 public:
  bool IsHeld(const std::string& name) const { return held_.contains(name); }
  bool WentDown(const std::string& name) const { return down_.contains(name); }
  bool WentUp(const std::string& name) const { return up_.contains(name); }
  // True when any button went down this frame.
  bool AnyWentDown() const { return !down_.empty(); }

  void Down(const std::string& name) { queue_.push_back({name, true}); }
  void Up(const std::string& name) { queue_.push_back({name, false}); }

  // Frame start: clears the per-frame sets. ApplyQueued then plays the events fed since.
  void BeginFrame();
  void ApplyQueued();

 private:
  struct Change {
    std::string name;
    bool down;
  };
  std::set<std::string> held_;
  std::set<std::string> down_;
  std::set<std::string> up_;
  std::vector<Change> queue_;
};

}  // namespace engine
