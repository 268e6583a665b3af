// PromoWorld itself: its server answers on threads of its own from the world's served files and
// request log, so these must still be there for an answer that is under way while the world goes
// (a test ends whenever its checks are done, maybe with an icon request in flight).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "PromoWorld.h"
#include "engine/core/Engine.h"
#include "engine/io/Http.h"

namespace {

TEST(PromoWorldTest, AnAnswerUnderWayAsTheWorldGoesStillFindsItsFilesAndLog) {
  std::atomic<bool> held{false};
  {
    promotest::PromoWorld w;
    w.Serve("first.txt", "first");
    w.Serve("late.txt", "late");
    // The late request is held on the server until the world is being torn down, where a loaded
    // machine may leave any answer; the world's own handler then runs as the server stops.
    w.server.Server().set_pre_routing_handler(
        [&w, &held](const httplib::Request& request, httplib::Response&) {
          if (request.path.ends_with("late.txt")) {
            held = true;
            while (!w.server.Stopping())
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          return httplib::Server::HandlerResponse::Unhandled;
        });
    engine::Http& http = w.world.Engine().Get<engine::Http>();
    auto first = http.GetText(w.server.Url("/app/first.txt"));
    ASSERT_TRUE(w.RunUntil([&] { return first->IsDone(); }));
    ASSERT_TRUE(first->Succeeded()) << first->Error();
    EXPECT_EQ(first->Text(), "first");
    auto late = http.GetText(w.server.Url("/app/late.txt"));
    ASSERT_TRUE(w.RunUntil([&] { return held.load(); }));
    EXPECT_EQ(w.Requests(), std::vector<std::string>{"first.txt"});
    // The late answer is recorded as the world goes; under AddressSanitizer, one that used the
    // world's freed log or files ends the run there.
  }
}

}  // namespace
