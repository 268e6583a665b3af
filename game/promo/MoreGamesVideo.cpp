#include "game/promo/MoreGamesVideo.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSystem.h"
#include "game/platform/AnalyticsManager.h"
#include "game/platform/AndroidTool.h"
#include "game/promo/MoreGamesSever.h"

namespace game {

void MoreGamesVideo::OnCreate() {
  sever = MoreGamesSever::instance();
}

void MoreGamesVideo::OnActivate() {
  if (MoreGamesSever* client = sever.Get()) {
    client->loadVideoCompletedEvent.Add(LoadedHandler::Bind<&MoreGamesVideo::LoadedCallback>(this));
    client->LoadVideo(false);
  }
}

void MoreGamesVideo::LoadedCallback(const std::string& path, const std::string& gameId) {
  id = gameId;
  videoUrl = path;
  engine::VideoPlayer* player = m_video.Get();
  if (!player)
    return;
  // A new file replaces the one playing.
  failureReported = false;
  player->Stop();
  player->SetUrl(path);
  // A video already on disk arrives inside this view's own activation, before the player has
  // been activated; it then starts with the next frame.
  pendingPlay = !player->IsActiveAndEnabled();
  if (!pendingPlay)
    Play(*player);
}

void MoreGamesVideo::Tick() {
  engine::VideoPlayer* player = m_video.Get();
  if (pendingPlay && player && player->IsActiveAndEnabled()) {
    pendingPlay = false;
    Play(*player);
  }
  // A file that is complete but does not play must not stay cached as done: the client forgets
  // it, so the next request fetches it again. Without a decoder on this machine no file plays,
  // and the file is not to blame.
  if (player && !pendingPlay && !failureReported && videoUrl && player->HasFailed() &&
      GetEngine().Get<engine::VideoSystem>().Decoder()) {
    failureReported = true;
    if (MoreGamesSever* client = sever.Get())
      client->ForgetVideo(*videoUrl);
  }
}

void MoreGamesVideo::Play(engine::VideoPlayer& player) {
  player.Play();
  if (engine::RawImage* display = m_videoRenderImg.Get())
    display->texture = player.TargetTexture();
}

void MoreGamesVideo::OnClick() {
  MoreGamesSever* client = sever.Get();
  if (!id || !client)
    return;
  AndroidTool::JumpMarket(GetEngine(), static_cast<int>(client->platform()), *id);
  if (videoUrl)
    AnalyticsManager::LogEvent(GetEngine(), "ad_" + videoUrl->substr(videoUrl->rfind('/') + 1));
}

void MoreGamesVideo::OnDeactivate() {
  pendingPlay = false;
  if (engine::VideoPlayer* player = m_video.Get(); player && player->IsPlaying())
    player->Stop();
  if (MoreGamesSever* client = sever.Get()) {
    client->loadVideoCompletedEvent.Remove(
        LoadedHandler::Bind<&MoreGamesVideo::LoadedCallback>(this));
    client->LoadVideo(true);
  }
}

void MoreGamesVideo::OnRemove() {
  if (engine::VideoPlayer* player = m_video.Get()) {
    player->Object().Destroy();
    if (engine::RawImage* display = m_videoRenderImg.Get())
      display->Object().Destroy();
  }
  m_video.Reset();
  m_videoRenderImg.Reset();
  sever.Reset();
}

ENGINE_FIELDS_OF(MoreGamesVideo)

}  // namespace game
