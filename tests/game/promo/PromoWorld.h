#pragma once
// PromoWorld: a test world with a catalogue server on 127.0.0.1 serving a catalogue, icons and
// videos from memory, and a scene holding the catalogue client pointed at that server.

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/Scene.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Texture.h"
#include "game/promo/MoreGamesSever.h"
#include "support/TestServer.h"

namespace promotest {

inline std::string PngBytes(int width, int height) {
  auto texture = engine::Texture::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture->SetPixel(x, y, {200, 80, 40, 255});
  auto bytes = engine::ImageCodec::EncodePng(*texture);
  return std::string(bytes.begin(), bytes.end());
}

inline std::string PngBytes(int side) {
  return PngBytes(side, side);
}

// A catalogue of the given games: (icon path, video path or "") with ids com.example.<stem>.
inline std::string Catalogue(int updated,
                             const std::vector<std::pair<std::string, std::string>>& games) {
  std::string text = "{\"updated\": " + std::to_string(updated) + ", \"moreGamesList\": [";
  for (std::size_t i = 0; i < games.size(); ++i) {
    const std::string file = games[i].first.substr(games[i].first.rfind('/') + 1);
    text += std::string(i ? "," : "") + "{\"id\": \"com.example." + file.substr(0, file.find('.')) +
            "\", \"name\": \"Some Name\", \"imgURL\": \"" + games[i].first + "\"";
    if (!games[i].second.empty())
      text += ", \"videoURL\": \"" + games[i].second + "\"";
    text += "}";
  }
  return text + "]}";
}

class PromoWorld {
 public:
  PromoWorld() {
    server.Server().Get(R"(/app/(.*))",
                        [this](const httplib::Request& req, httplib::Response& res) {
                          const std::string path = req.matches[1];
                          std::lock_guard lock(mutex);
                          requests.push_back(path);
                          userAgents.insert(req.get_header_value("User-Agent"));
                          auto it = files.find(path);
                          if (it == files.end()) {
                            res.status = 404;
                            return;
                          }
                          res.set_content(it->second, "application/octet-stream");
                        });
    world.Engine().Provide(std::make_unique<game::MoreGamesSever::SeverUrlSetting>(
        game::MoreGamesSever::SeverUrlSetting{server.Url("/app/")}));
  }

  void Serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex);
    files[path] = std::move(body);
  }
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex);
    return requests;
  }
  // Every User-Agent the requests came with.
  std::set<std::string> UserAgents() {
    std::lock_guard lock(mutex);
    return userAgents;
  }
  int CountRequests(const std::string& path) {
    int n = 0;
    for (const auto& r : Requests())
      n += r == path;
    return n;
  }

  // Loads a scene holding the client (and whatever `extra` adds) and returns the client.
  game::MoreGamesSever& Start(const std::function<void(engine::Scene&)>& extra = {}) {
    world.LoadScene("Promo" + std::to_string(++loads), [extra](engine::Scene& scene) {
      scene.CreateObject("MoreGamesSever").AddComponent<game::MoreGamesSever>();
      if (extra)
        extra(scene);
    });
    return *game::MoreGamesSever::instance();
  }
  // Runs frames until `done` holds; false when it never did within the frame budget. Transfers
  // move between frames, so each frame leaves the server a moment.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done())
        return true;
      Frames(1);
    }
    return done();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  engine::SettingsStore& Settings() { return world.Engine().Service<engine::SettingsStore>(); }
  std::filesystem::path Data(const std::string& relative) { return world.DataDir() / relative; }

  // The server's handler runs on the server's threads and uses these, so they are declared
  // before the server: it stops and joins its threads before they go, also when a request is
  // still being answered as the world is torn down.
  std::mutex mutex;
  std::map<std::string, std::string> files;
  std::vector<std::string> requests;
  std::set<std::string> userAgents;
  nettest::TestServer server;
  gametest::TestWorld world;
  int loads = 0;
};

}  // namespace promotest
