// Requests awaited by TimedTasks, as game scripts use them: the task resumes with the result, and
// a task that ends early takes its transfer and partial file with it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"
#include "engine/io/Http.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

namespace nettest {
namespace {

using engine::Http;
using engine::TimedTask;

// Time passed to each engine step, independent of the real pause between steps.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 2000;
// With kMaxFrames this gives a wait of at least 2000 x 5 ms = 10 seconds before a test gives up.
constexpr auto kFramePause = std::chrono::milliseconds(5);

// A script with one task for each kind of request. Its results are public so that the test can
// watch them from outside the task.
class Downloader : public engine::SceneScript {
  ENGINE_COMPONENT(Downloader)
 public:
  std::string url;
  std::filesystem::path folder;
  bool finished = false;
  std::string text;

  // Sets finished after a failure too, with the error in text, so a failed request shows up as a
  // wrong text and not as a timeout.
  TimedTask FetchText() {
    // co_await gives the request back once it is done.
    auto request = co_await GetEngine().Get<Http>().GetText(url);
    text = request->Succeeded() ? request->Text() : "failed: " + request->Error();
    finished = true;
  }
  // The request is held in a local of the coroutine, so it lives as long as the suspended task
  // does. Destroying the task releases it, which is what cancels the download.
  TimedTask FetchFile() {
    auto request = GetEngine().Get<Http>().GetFile(url, folder, "video.mp4");
    co_await request;
    finished = true;
  }
};

enum class TaskEnd { OwnerDeactivated, OwnerDestroyed, TaskStopped };

class HttpTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    server.Server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello from the server", "text/plain");
    });
    server.ServeSlowly("/slow", slowWrites);
    // The scene is registered with an empty builder; the test adds the one object it needs itself.
    engine.Scenes().Registry().Register("T", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
    ASSERT_NE(scene, nullptr);
    object = &scene->CreateObject("downloader");
    script = &object->AddComponent<Downloader>();
    script->folder = folder.Path();
  }

  // Runs frames until the condition holds (bounded in count and time).
  template <typename Condition>
  bool StepUntil(Condition condition) {
    // The condition is tested before each frame, so one that already holds costs no step.
    for (int i = 0; i < kMaxFrames && !condition(); ++i) {
      engine.Step(kFrame);
      std::this_thread::sleep_for(kFramePause);
    }
    return condition();
  }

  // Counted by the server's slow handler on its thread, so declared before the server, which
  // joins that thread before it goes.
  std::atomic<int> slowWrites{0};
  TestServer server;
  engine::Engine engine;
  testsupport::TempFolder folder;
  engine::Scene* scene = nullptr;
  engine::SceneObject* object = nullptr;
  Downloader* script = nullptr;
};

TEST_F(HttpTaskTest, TaskResumesWithTheText) {
  script->url = server.Url("/hello");
  script->StartTask(script->FetchText());
  // Starting the task only sends it as far as its wait; the result needs later frames.
  EXPECT_FALSE(script->finished);
  ASSERT_TRUE(StepUntil([&] { return script->finished; }));
  EXPECT_EQ(script->text, "hello from the server");
  EXPECT_EQ(engine.Get<Http>().ActiveCount(), 0u);
}

TEST_F(HttpTaskTest, TaskThatEndsEarlyCancelsItsDownload) {
  for (TaskEnd end : {TaskEnd::OwnerDeactivated, TaskEnd::OwnerDestroyed, TaskEnd::TaskStopped}) {
    SCOPED_TRACE(static_cast<int>(end));
    if (end != TaskEnd::OwnerDeactivated) {
      // Each case needs a fresh, active owner.
      object = &scene->CreateObject("downloader");
      script = &object->AddComponent<Downloader>();
      script->folder = folder.Path();
    }
    // Reset so that the wait below counts writes of this case's transfer and not those of the case
    // before.
    slowWrites = 0;
    script->url = server.Url("/slow");
    const engine::TaskHandle task = script->StartTask(script->FetchFile());
    Http& http = engine.Get<Http>();
    // Ends the task only once the server has written at least three times and the partial file is
    // open, so there is a real transfer to cancel.
    ASSERT_TRUE(StepUntil([&] { return slowWrites >= 3 && folder.OpenDescriptors() == 1; }));
    ASSERT_EQ(http.ActiveCount(), 1u);

    engine::LogCapture log;
    // Deactivating and stopping must cancel within the call itself, as no frame runs before the
    // checks. Destroying is given one step to take effect.
    switch (end) {
      case TaskEnd::OwnerDeactivated:
        object->SetActive(false);
        break;
      case TaskEnd::OwnerDestroyed:
        object->Destroy();
        engine.Step(kFrame);
        break;
      case TaskEnd::TaskStopped:
        script->StopTask(task);
        break;
    }
    EXPECT_EQ(http.ActiveCount(), 0u);
    EXPECT_EQ(folder.OpenDescriptors(), 0);
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_TRUE(log.Contains("cancelled"));
    // After Destroy and a step the script may be gone, so its flag is not read in that case.
    if (end != TaskEnd::OwnerDestroyed) {
      EXPECT_FALSE(script->finished);
    }
  }
}

}  // namespace
}  // namespace nettest
