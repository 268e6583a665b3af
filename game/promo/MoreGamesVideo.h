#pragma once
// MoreGamesVideo: plays the video of one advertised game in the more-games panel. It shows the
// video the client chose at its previous deactivation (or its first choice) and asks for a new
// random one each time it deactivates. A press on it opens that game's store page and logs "ad_"
// and the video's file name.

#include <optional>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace game {

class MoreGamesSever;

class MoreGamesVideo : public engine::SceneScript {
  ENGINE_COMPONENT(MoreGamesVideo)
  ENGINE_FIELDS
 public:
  MoreGamesVideo() = default;
  MoreGamesVideo(const MoreGamesVideo& other)
      : SceneScript(other), m_video(other.m_video), m_videoRenderImg(other.m_videoRenderImg) {}

  // The button over the video.
  void OnClick();
  // The client's loadVideoCompletedEvent: plays the file at `path`, the video of game `id`.
  void LoadedCallback(const std::string& path, const std::string& id);

  const std::optional<std::string>& Id() const { return id; }
  const std::optional<std::string>& VideoUrl() const { return videoUrl; }

  // Scene fields.
  engine::Ref<engine::VideoPlayer> m_video;
  engine::Ref<engine::RawImage> m_videoRenderImg;

  template <class V>
  void Fields(V& v) {
    v("id", id.value_or(std::string()));
    // The file name alone: the folder is the machine's.
    v("videoUrl", videoUrl ? videoUrl->substr(videoUrl->rfind('/') + 1) : std::string());
    v("m_video", m_video);
    v("m_videoRenderImg", m_videoRenderImg);
    v("sever", sever);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnRemove() override;
  void Tick() override;

 private:
  void Play(engine::VideoPlayer& player);

  using LoadedHandler = engine::Callback<void(const std::string&, const std::string&)>;

  std::optional<std::string> id;
  std::optional<std::string> videoUrl;
  bool pendingPlay = false;
  // The client was told that the file loaded last does not play.
  bool failureReported = false;
  engine::Ref<MoreGamesSever> sever;
};

}  // namespace game
