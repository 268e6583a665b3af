#pragma once
// NullRenderBackend: the backend of headless runs and tests. It draws nothing but keeps a copy of
// the last submitted DrawList, so tests can inspect exactly what a window would have drawn.

#include "engine/core/LogOnce.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
 public:
  explicit NullRenderBackend(Vec2 size = {1280.0f, 720.0f}) : size_(size) {}

  void BeginFrame() override { ++framesBegun_; }
  void Submit(const DrawList& list) override;
  bool Capture(const DrawList& frame, Texture& out) override;
  Vec2 Size() const override { return size_; }
  bool ReadsPixels() const override { return false; }
  void SetSize(Vec2 size) { size_ = size; }

  const DrawList& LastList() const { return last_; }
  int FramesBegun() const { return framesBegun_; }
  int FramesSubmitted() const { return framesSubmitted_; }

 private:
  Vec2 size_;
  DrawList last_;
  int framesBegun_ = 0;
  int framesSubmitted_ = 0;
  LogOnce captureRefusalLog_;
};

}  // namespace engine
