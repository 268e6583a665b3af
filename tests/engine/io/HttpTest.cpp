#include "engine/io/Http.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RawHttpServer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/CurlLibrary.h"
#include "engine/io/HttpFileUrl.h"
#include "engine/io/ImageCodec.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

namespace nettest {
namespace {

using engine::FileUrls;
using engine::Http;
using engine::HttpOptions;
using engine::HttpRequest;
using engine::HttpResponseKind;
using engine::Rgba;
using engine::Texture;

// Bounds every wait on the network: at most this many polls, a few milliseconds apart.
constexpr int kMaxPolls = 2000;
// Together with the poll limit this allows a wait of at least 2000 x 5 ms = 10 seconds.
constexpr auto kPollPause = std::chrono::milliseconds(5);
// Server handlers that hold a connection open give up after this many pauses.
constexpr int kMaxHandlerPauses = 500;
// With 500 pauses a handler holds its connection for about 10 seconds at most, far longer than the
// timeouts tested against it.
constexpr auto kHandlerPause = std::chrono::milliseconds(20);

// Gives each pixel its own colour, so swapped axes, a flipped row or a lost alpha channel would
// show. At the 7 by 5 size used here nothing overflows a byte: the last pixel (6, 4) is red 180,
// green 200, blue 2, alpha 206.
std::shared_ptr<Texture> Pattern(int width, int height) {
  auto texture = Texture::Create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      texture->SetPixel(x, y,
                        Rgba{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50),
                             static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(200 + x)});
    }
  }
  return texture;
}

// Repeatable bytes that include zeros. The product alone would repeat every 256 bytes; adding i /
// 7 shifts each such block against the one before, so a dropped or doubled block changes the
// contents.
std::string Blob(std::size_t size) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  return out;
}

// Reads through the standard library, in binary. A missing file gives an empty string, which no
// test here expects as valid contents.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Used to label traces. The return after the switch covers a value outside the enumeration.
const char* KindName(HttpResponseKind kind) {
  switch (kind) {
    case HttpResponseKind::Text:
      return "text";
    case HttpResponseKind::Image:
      return "image";
    case HttpResponseKind::File:
      return "file";
  }
  return "?";
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    auto& s = server.Server();
    // Runs on a server thread while the test thread later reads userAgent, so both sides take the
    // mutex.
    s.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      userAgent = req.get_header_value("User-Agent");
      res.set_content("hello world", "text/plain");
    });
    s.Get("/redirect",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // PNG is lossless, so the decoded image can be compared pixel by pixel without a tolerance.
    s.Get("/icon.png", [this](const httplib::Request&, httplib::Response& res) {
      const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(*Pattern(7, 5));
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // Status and content type both claim a good image, so only decoding the body can tell that it
    // is none.
    s.Get("/not-an-image", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>an error page</html>", "image/png");
    });
    s.Get("/blob", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(blob, "application/octet-stream");
    });
    // The digits in the address become the status, so /status/404 answers 404. A body is sent
    // along to show that an error page is not handed out as a result.
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("an error page", "text/html");
    });
    // The length, 5000, is announced in the header, so a client can refuse the body before reading
    // it.
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    // The same size without an announced length: a limit can be noticed only while bytes arrive.
    // Offsets 0 to 4500 send ten pieces of 500, and offset 5000 ends the body.
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset >= 5000) {
                                           sink.done();
                                           return true;
                                         }
                                         return sink.write(std::string(500, 'y').data(), 500);
                                       });
    });
    // A transfer that stays in flight for a while.
    server.ServeSlowly("/slow", slowWrites);
    // The head of a response, then silence until the server stops.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // Promises 1000 bytes and sends none. Checking Stopping() in the loop lets the server shut
      // down without sitting out the remaining pauses; returning false then aborts the response.
      res.set_content_provider(1000, "application/octet-stream",
                               [this](std::size_t, std::size_t, httplib::DataSink&) {
                                 for (int i = 0; i < kMaxHandlerPauses && !server.Stopping(); ++i) {
                                   std::this_thread::sleep_for(kHandlerPause);
                                 }
                                 return false;
                               });
    });
    // One byte per pause: never stalled, but never finished either.
    s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](std::size_t offset, httplib::DataSink& sink) {
                                         // The offset is the number of bytes sent so far, one for
                                         // each pause, so it also counts the pauses.
                                         if (server.Stopping() || offset >= kMaxHandlerPauses)
                                           return false;
                                         std::this_thread::sleep_for(kHandlerPause);
                                         return sink.write("t", 1);
                                       });
    });
  }

  // Polls the module as the frame loop would until the request is done (bounded).
  bool Drive(const HttpRequest& request) {
    return DriveUntil([&] { return request.IsDone(); });
  }
  // The condition is tested before each Update, so one that already holds leaves the module
  // untouched. The last test after the loop tells success from running out of polls.
  template <typename Condition>
  bool DriveUntil(Condition condition) {
    for (int i = 0; i < kMaxPolls && !condition(); ++i) {
      http.Update();
      std::this_thread::sleep_for(kPollPause);
    }
    return condition();
  }

  // Lets one test body run for each kind of response. Files go to the fixture's folder under a
  // fixed name, so ExpectCleanFailure knows where a leftover would be.
  std::shared_ptr<HttpRequest> Get(HttpResponseKind kind, const std::string& url,
                                   const HttpOptions& options = {}) {
    switch (kind) {
      case HttpResponseKind::Text:
        return http.GetText(url, options);
      case HttpResponseKind::Image:
        return http.GetImage(url, options);
      case HttpResponseKind::File:
        return http.GetFile(url, folder.Path(), "download.bin", options);
    }
    return nullptr;
  }

  // What every failed request must look like: done, an error, no result, no file, no transfer.
  void ExpectCleanFailure(const HttpRequest& request, const std::string& errorFragment) {
    // Applies only when the fixture's folder was empty before the request and no other request of
    // this module is running; otherwise the folder and count checks below would fail for unrelated
    // reasons. The error is matched by a fragment, not by its full wording.
    EXPECT_TRUE(request.IsDone());
    EXPECT_FALSE(request.Succeeded());
    EXPECT_NE(request.Error().find(errorFragment), std::string::npos) << request.Error();
    EXPECT_TRUE(request.Text().empty());
    EXPECT_EQ(request.Image(), nullptr);
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_EQ(folder.OpenDescriptors(), 0);
    EXPECT_EQ(http.ActiveCount(), 0u);
  }

  // Used by the server's handlers on its threads, so declared before the server, which joins
  // them before these go (a test may end with an answer still under way).
  const std::string blob = Blob(200'000);
  std::atomic<int> slowWrites{0};
  std::mutex mutex;
  std::string userAgent;
  TestServer server;
  engine::Engine engine;
  Http& http = engine.Get<Http>();
  testsupport::TempFolder folder;
};

TEST_F(HttpTest, TextArrivesDirectlyOrThroughARedirect) {
  for (const char* path : {"/hello", "/redirect"}) {
    SCOPED_TRACE(path);
    auto request = http.GetText(server.Url(path), HttpOptions{.userAgent = "SomeGame/1.2.3"});
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Drive(*request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), "hello world");
    EXPECT_EQ(http.ActiveCount(), 0u);
  }
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(userAgent, "SomeGame/1.2.3");
}

TEST_F(HttpTest, ImageArrivesDecodedWithEveryPixel) {
  auto request = http.GetImage(server.Url("/icon.png"));
  ASSERT_TRUE(Drive(*request));
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  ASSERT_NE(request->Image(), nullptr);
  const auto expected = Pattern(7, 5);
  ASSERT_EQ(request->Image()->Width(), 7);
  ASSERT_EQ(request->Image()->Height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(request->Image()->GetPixel(x, y), expected->GetPixel(x, y));
  }
}

TEST_F(HttpTest, BodyThatIsNoImageIsAnError) {
  engine::LogCapture log;
  auto request = http.GetImage(server.Url("/not-an-image"));
  ASSERT_TRUE(Drive(*request));
  ExpectCleanFailure(*request, "not a readable image");
  // The transfer itself went well, so the status stays 200 although the request failed. Callers
  // have to ask Succeeded() and not judge by the status.
  EXPECT_EQ(request->StatusCode(), 200);
  // One line says it all: the request's, carrying the decoder's reason.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("HTTP GET"));
  EXPECT_TRUE(log.Contains("not a readable image (")) << request->Error();
}

TEST_F(HttpTest, FileIsStreamedAndMovedOverTheOldOne) {
  const auto destination = folder.Path() / "blob.bin";
  // The temporary stream is destroyed at the end of this statement, so the old file is written and
  // closed before the download starts.
  std::ofstream(destination) << "old content";
  auto request = http.GetFile(server.Url("/blob"), folder.Path(), "blob.bin");
  ASSERT_TRUE(Drive(*request));
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->FilePath(), destination);
  EXPECT_EQ(ReadFile(destination), blob);
  // The exact listing proves two things: the new file took the old one's name, and no temporary
  // file is left beside it.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"blob.bin"});
  EXPECT_EQ(folder.OpenDescriptors(), 0);
}

TEST_F(HttpTest, ErrorStatusesAreErrorsForEveryKind) {
  for (int status : {404, 500, 403}) {
    for (HttpResponseKind kind :
         {HttpResponseKind::Text, HttpResponseKind::Image, HttpResponseKind::File}) {
      SCOPED_TRACE(std::to_string(status) + " " + KindName(kind));
      // Opened anew for each combination, so the count at the end belongs to one request alone.
      engine::LogCapture log;
      auto request = Get(kind, server.Url("/status/" + std::to_string(status)));
      ASSERT_TRUE(Drive(*request));
      ExpectCleanFailure(*request, "HTTP status " + std::to_string(status));
      EXPECT_EQ(request->StatusCode(), status);
      EXPECT_EQ(log.Count("failed"), 1u);
    }
  }
}

TEST_F(HttpTest, FailureLogKeepsTheQueryOut) {
  engine::LogCapture log;
  // Query strings can carry tokens. The log has to keep the path, which helps to find the failure,
  // and drop the part after the question mark.
  auto request = http.GetText(server.Url("/status/404?token=hunter2"));
  ASSERT_TRUE(Drive(*request));
  EXPECT_FALSE(request->Succeeded());
  EXPECT_TRUE(log.Contains("/status/404"));
  EXPECT_FALSE(log.Contains("hunter2"));
}

TEST_F(HttpTest, RefusedConnectionIsAnError) {
  const std::string url = "http://127.0.0.1:" + std::to_string(RawHttpServer::ClosedPort()) + "/x";
  for (HttpResponseKind kind :
       {HttpResponseKind::Text, HttpResponseKind::Image, HttpResponseKind::File}) {
    SCOPED_TRACE(KindName(kind));
    auto request = Get(kind, url);
    ASSERT_TRUE(Drive(*request));
    // The first letter is left out so that both "Connect" and "connect" match.
    ExpectCleanFailure(*request, "onnect");
    // No response arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(request->StatusCode(), 0);
  }
}

TEST_F(HttpTest, BodyCutShortIsAnErrorAndLeavesNoFile) {
  // The header promises 1000 bytes and the body holds 100. Answering with fixed raw text makes
  // this possible, and both numbers have to appear in the error.
  RawHttpServer raw(
      "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 1000\r\n\r\n" +
      std::string(100, 'a'));
  for (HttpResponseKind kind :
       {HttpResponseKind::Text, HttpResponseKind::Image, HttpResponseKind::File}) {
    SCOPED_TRACE(KindName(kind));
    auto request = Get(kind, raw.Url("/cut"));
    ASSERT_TRUE(Drive(*request));
    ExpectCleanFailure(*request, "cut short: received 100 of 1000 bytes");
  }
}

// Each case sets one limit by name and leaves the other options at their defaults, so it is clear
// which limit ended the transfer.
struct TimeoutCase {
  const char* name;
  const char* path;
  HttpOptions options;
};

TEST_F(HttpTest, StalledOrEndlessTransfersTimeOut) {
  // The two limits cover different troubles. /stall goes silent, which the limit on stalling
  // catches after 1 second. /trickle sends a byte about every 20 ms and so never stalls, but would
  // need about 10 seconds to end and runs into the overall limit of 0.5 seconds.
  const std::vector<TimeoutCase> cases = {
      {"stalled", "/stall", HttpOptions{.stallSeconds = 1.0}},
      {"too slow overall", "/trickle", HttpOptions{.totalTimeoutSeconds = 0.5}},
  };
  for (const TimeoutCase& c : cases) {
    for (HttpResponseKind kind : {HttpResponseKind::Text, HttpResponseKind::File}) {
      SCOPED_TRACE(std::string(c.name) + " " + KindName(kind));
      auto request = Get(kind, server.Url(c.path), c.options);
      ASSERT_TRUE(Drive(*request));
      ExpectCleanFailure(*request, "Timeout");
    }
  }
}

TEST_F(HttpTest, BodiesOverTheLimitAreRefused) {
  // One body announces its 5000 bytes and the other does not, so the limit has to hold both before
  // and during the transfer. Text is bounded by maxMemoryBytes and files by maxFileBytes, which is
  // why both are set to 1000.
  for (const char* path : {"/big", "/big-chunked"}) {
    for (HttpResponseKind kind : {HttpResponseKind::Text, HttpResponseKind::File}) {
      SCOPED_TRACE(std::string(path) + " " + KindName(kind));
      auto request =
          Get(kind, server.Url(path), HttpOptions{.maxMemoryBytes = 1000, .maxFileBytes = 1000});
      ASSERT_TRUE(Drive(*request));
      ExpectCleanFailure(*request, "larger than 1000 bytes");
    }
  }
  // The same bodies fit a limit above their size.
  auto request = http.GetText(server.Url("/big-chunked"), HttpOptions{.maxMemoryBytes = 5000});
  ASSERT_TRUE(Drive(*request));
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  // The limit of 5000 equals the size of the body, so a body that exactly fills its limit is
  // accepted; only a larger one is refused.
  EXPECT_EQ(request->Text(), std::string(5000, 'y'));
}

TEST_F(HttpTest, DroppingARequestMidTransferCancelsItAndRemovesItsFile) {
  engine::LogCapture log;
  auto request = http.GetFile(server.Url("/slow"), folder.Path(), "video.mp4");
  // Wait until the body is flowing into the temporary file.
  ASSERT_TRUE(DriveUntil([&] {
    // All three together mean that the transfer is under way: the server has written several
    // times, and one file exists in the folder and is held open.
    return slowWrites >= 3 && folder.Entries().size() == 1 && folder.OpenDescriptors() == 1;
  }));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(http.ActiveCount(), 1u);
  // Until the download is complete the data sits under another name, so nobody can mistake a
  // partial file for the finished video.
  EXPECT_NE(folder.Entries()[0], "video.mp4");

  // Gives up the last reference. The checks that follow run without an Update in between, so the
  // cancellation and the removal of the file must happen within the release itself.
  request.reset();
  EXPECT_EQ(http.ActiveCount(), 0u);
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_EQ(folder.OpenDescriptors(), 0);
  EXPECT_TRUE(log.Contains("cancelled"));
  // Later frames have nothing left to deliver.
  for (int i = 0; i < 5; ++i)
    http.Update();
  EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(HttpTest, RequestsThatOutliveTheModuleEndCancelled) {
  std::shared_ptr<HttpRequest> request;
  {
    // A second engine, so that it can be destroyed while the test still holds a request from it.
    engine::Engine other;
    Http& otherHttp = other.Get<Http>();
    request = otherHttp.GetFile(server.Url("/slow"), folder.Path(), "video.mp4");
    // Written out because Drive and DriveUntil update the fixture's module, not this one. Waiting
    // for the open descriptor makes sure there is a partial file to clean up.
    for (int i = 0; i < kMaxPolls && folder.OpenDescriptors() == 0; ++i) {
      otherHttp.Update();
      std::this_thread::sleep_for(kPollPause);
    }
    ASSERT_EQ(folder.OpenDescriptors(), 1);
  }
  // The engine is gone at this point, but the request object is still valid: it reports an error,
  // and its partial file has been removed.
  ExpectCleanFailure(*request, "shut down");
  // Dropping the request after its module has been destroyed must work without reaching back into
  // it.
  request.reset();
}

// Separates whether the file exists from whether file addresses are allowed, since either alone
// can make the request fail.
struct FileUrlCase {
  const char* name;
  bool exists;
  FileUrls fileUrls;
  bool succeeds;
};

TEST_F(HttpTest, FileUrlsAreReadOnlyWhenAllowedAndJudgedByTheTransfer) {
  // The files to read live in their own folder, so they are not mistaken for downloads.
  testsupport::TempFolder source;
  const auto present = source.Path() / "catalogue.json";
  std::ofstream(present) << "{\"updated\":3}";
  const std::vector<FileUrlCase> cases = {
      {"allowed", true, FileUrls::Allow, true},
      {"refused by default", true, FileUrls::Refuse, false},
      {"allowed but missing", false, FileUrls::Allow, false},
  };
  for (const FileUrlCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = c.exists ? present : source.Path() / "absent.json";
    auto request = http.GetText("file://" + path.string(), HttpOptions{.fileUrls = c.fileUrls});
    ASSERT_TRUE(Drive(*request));
    // Reading a local file involves no HTTP answer, so the status is 0 even on success. Code that
    // treats 200 as the sign of success would get this wrong.
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_EQ(request->Succeeded(), c.succeeds) << request->Error();
    EXPECT_EQ(request->Text(), c.succeeds ? "{\"updated\":3}" : "");
  }
}

// Local files are read by the client itself, for every kind of response, with the same limits
// and the same clean failures as a transfer, and finish in the next frame as a transfer would.
TEST_F(HttpTest, FileUrlsGiveEveryKindOfResponseWithinTheLimits) {
  testsupport::TempFolder source;
  const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(*Pattern(7, 5));
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the requests below read them.
  std::ofstream(source.Path() / "icon.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(source.Path() / "blob.bin", std::ios::binary) << blob;
  std::filesystem::create_directory(source.Path() / "sub folder");
  std::ofstream(source.Path() / "sub folder" / "a b.json") << "{\"spaced\":1}";
  const std::string base = "file://" + source.Path().string();
  const HttpOptions allowed{.fileUrls = FileUrls::Allow};

  // The escapes decode to spaces and the query is dropped, so this opens "sub folder/a b.json".
  auto text = http.GetText(base + "/sub%20folder/a%20b.json?v=2", allowed);
  auto image = http.GetImage(base + "/icon.png", allowed);
  auto file = http.GetFile(base + "/blob.bin", folder.Path(), "blob.bin", allowed);
  for (const auto* request : {text.get(), image.get(), file.get()})
    EXPECT_FALSE(request->IsDone()) << request->Url();
  // Local reads count as active until the next frame, just as transfers do.
  EXPECT_EQ(http.ActiveCount(), 3u);
  // A single Update has to complete all three requests; there is no polling loop here on purpose,
  // so a read that took longer would fail the checks below.
  http.Update();
  for (const auto* request : {text.get(), image.get(), file.get()}) {
    EXPECT_TRUE(request->Succeeded()) << request->Url() << ": " << request->Error();
    EXPECT_EQ(request->StatusCode(), 0);
  }
  EXPECT_EQ(text->Text(), "{\"spaced\":1}");
  ASSERT_NE(image->Image(), nullptr);
  // The last pixel, (6, 4), is enough here: a truncated or wrongly sized image would not match it,
  // and full decoding is compared elsewhere.
  EXPECT_EQ(image->Image()->GetPixel(6, 4), Pattern(7, 5)->GetPixel(6, 4));
  EXPECT_EQ(ReadFile(folder.Path() / "blob.bin"), blob);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"blob.bin"});
  // Removed because ExpectCleanFailure below demands an empty folder.
  std::filesystem::remove(folder.Path() / "blob.bin");

  // One request that must fail, with the part of the error that names the reason.
  struct Failing {
    const char* name;
    std::string url;
    HttpOptions options;
    const char* error;
  };
  // Climbing is refused by the ".." itself, even though "sub folder/../blob.bin" would lead back
  // to a file that exists and may be read; the encoded spelling is caught after decoding. A folder
  // gets the same error as a missing file.
  const std::vector<Failing> failing = {
      {"over the limit", base + "/blob.bin",
       HttpOptions{.maxMemoryBytes = 1000, .maxFileBytes = 1000, .fileUrls = FileUrls::Allow},
       "larger than 1000 bytes"},
      {"missing", base + "/absent.bin", allowed, "no file absent.bin"},
      {"a folder", base + "/sub%20folder", allowed, "no file sub folder"},
      {"climbing up", base + "/sub%20folder/../blob.bin", allowed, ".."},
      {"climbing up, encoded", base + "/sub%20folder/%2E%2E/blob.bin", allowed, ".."},
      {"another machine", "file://example.com" + source.Path().string() + "/blob.bin", allowed,
       "only name this machine"},
      {"not allowed", base + "/blob.bin", HttpOptions{}, "may not read file addresses"},
  };
  for (const Failing& c : failing) {
    for (HttpResponseKind kind : {HttpResponseKind::Text, HttpResponseKind::File}) {
      SCOPED_TRACE(std::string(c.name) + " " + KindName(kind));
      engine::LogCapture log;
      auto request = Get(kind, c.url, c.options);
      ASSERT_TRUE(Drive(*request));
      ExpectCleanFailure(*request, c.error);
      EXPECT_EQ(log.Count("failed"), 1u);
    }
  }

  // Dropped before its frame, a local read leaves nothing behind either.
  auto dropped = http.GetFile(base + "/blob.bin", folder.Path(), "blob.bin", allowed);
  // The file in the destination folder is created by the call itself, before the first Update, so
  // there is something to clean up when the request is dropped.
  EXPECT_EQ(folder.Entries().size(), 1u);
  dropped.reset();
  EXPECT_EQ(http.ActiveCount(), 0u);
  EXPECT_TRUE(folder.Entries().empty());
}

// Pairs an address with the path it must decode to.
struct FileUrlPathCase {
  const char* url;
  const char* path;  // nullptr: refused
};

TEST(HttpFileUrl, NamesOnlyAbsolutePathsOnThisMachineDecoded) {
  const std::vector<FileUrlPathCase> cases = {
      {"file:///games/app.json", "/games/app.json"},
      {"FILE://LocalHost/games/app.json", "/games/app.json"},
      {"file://127.0.0.1/games/app.json", "/games/app.json"},
      {"file:///my%20games/app.json?v=3#top", "/my games/app.json"},
      {"file:///games/%c3%a9t%C3%A9.json", "/games/\xc3\xa9t\xc3\xa9.json"},
      {"file://example.com/games/app.json", nullptr},
      {"file://localhost.example.com/games/app.json", nullptr},
      {"file://localhost", nullptr},
      {"file:games/app.json", nullptr},
      {"file:///games/app%2", nullptr},
      {"file:///games/app%zz.json", nullptr},
      {"file:///games/app%00.json", nullptr},
  };
  for (const FileUrlPathCase& c : cases) {
    SCOPED_TRACE(c.url);
    // True for the refused addresses as well: Is looks at the scheme alone, and LocalPath decides
    // whether the address may be used.
    EXPECT_TRUE(engine::HttpFileUrl::Is(c.url));
    std::string why;
    const auto path = engine::HttpFileUrl::LocalPath(c.url, why);
    if (c.path) {
      ASSERT_TRUE(path.has_value()) << why;
      EXPECT_EQ(path->string(), c.path);
    } else {
      // The message is evaluated only when the check fails, which is when there is a path to
      // print.
      EXPECT_FALSE(path.has_value()) << path->string();
      EXPECT_NE(why.find("refused"), std::string::npos) << why;
    }
  }
  EXPECT_FALSE(engine::HttpFileUrl::Is("http://example.com/file://x"));
  EXPECT_EQ(engine::HttpFileUrl::Loggable("file:///a/b.json?token=secret#x"), "file:///a/b.json");
}

// The option permits addresses the caller writes itself. A server must not be able to use that
// permission to make the client read a local file, so the flag is set here and the redirect has to
// fail regardless.
TEST_F(HttpTest, RedirectToAFileUrlIsRefusedEvenWhenFileUrlsAreAllowed) {
  testsupport::TempFolder source;
  const auto secret = source.Path() / "private.txt";
  std::ofstream(secret) << "private";
  server.Server().Get("/to-file", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file://" + secret.string());
  });
  auto request = http.GetText(server.Url("/to-file"), HttpOptions{.fileUrls = FileUrls::Allow});
  ASSERT_TRUE(Drive(*request));
  EXPECT_FALSE(request->Succeeded());
  EXPECT_TRUE(request->Text().empty());
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyToTheSameHostAndPort) {
  nettest::TestServer other("127.0.0.2");
  // Another server on the same host: another port is another service.
  nettest::TestServer otherPort("127.0.0.1");
  std::atomic<int> otherHits{0};
  for (nettest::TestServer* elsewhere : {&other, &otherPort}) {
    elsewhere->Server().Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
      ++otherHits;
      res.set_content("from another host", "text/plain");
    });
  }
  server.Server().Get("/away", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(other.Url("/hello"));
  });
  server.Server().Get("/other-port", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(otherPort.Url("/hello"));
  });
  server.Server().Get("/same-host", [this](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(server.Url("/hello"));
  });
  auto same = http.GetText(server.Url("/same-host"));
  ASSERT_TRUE(Drive(*same));
  EXPECT_TRUE(same->Succeeded()) << same->Error();
  EXPECT_EQ(same->Text(), "hello world");

  const auto downloads = folder.Path() / "downloads";
  std::filesystem::create_directory(downloads);
  auto text = http.GetText(server.Url("/away"));
  auto file = http.GetFile(server.Url("/away"), downloads, "video.mp4");
  auto port = http.GetText(server.Url("/other-port"));
  auto portFile = http.GetFile(server.Url("/other-port"), downloads, "video.mp4");
  for (const auto* request : {text.get(), file.get(), port.get(), portFile.get()}) {
    ASSERT_TRUE(DriveUntil([&] { return request->IsDone(); }));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("another host, port or scheme"), std::string::npos)
        << request->Error();
    EXPECT_TRUE(request->Text().empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(downloads)) << "the redirected video was saved";
  EXPECT_EQ(otherHits.load(), 0);
}

// A large body is spread over frames, from the network and from a local file alike: no frame
// takes more than its share, and the body still arrives whole.
TEST_F(HttpTest, ABodyIsTakenAtMostItsShareAFrame) {
  testsupport::TempFolder source;
  std::ofstream(source.Path() / "blob.bin", std::ios::binary) << blob;
  constexpr std::size_t SHARE = 16 * 1024;
  const HttpOptions options{.maxBytesPerFrame = SHARE, .fileUrls = FileUrls::Allow};
  for (const std::string& url :
       {server.Url("/blob"), "file://" + (source.Path() / "blob.bin").string()}) {
    SCOPED_TRACE(url);
    auto text = http.GetText(url, options);
    auto file = http.GetFile(url, folder.Path(), "blob.bin", options);
    int frames = 0;
    ASSERT_TRUE(DriveUntil([&] {
      frames += !(text->IsDone() && file->IsDone());
      return text->IsDone() && file->IsDone();
    }));
    EXPECT_GE(frames, static_cast<int>(blob.size() / SHARE));
    EXPECT_TRUE(text->Succeeded()) << text->Error();
    EXPECT_TRUE(file->Succeeded()) << file->Error();
    EXPECT_EQ(text->Text(), blob);
    EXPECT_EQ(ReadFile(folder.Path() / "blob.bin"), blob);
    std::filesystem::remove(folder.Path() / "blob.bin");
  }
}

TEST_F(HttpTest, PathsThatClimbUpAreNeverSent) {
  std::atomic<int> hits{0};
  // Matches any path, so a request that got out in whatever spelling would be counted.
  server.Server().Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("served", "text/plain");
  });
  // Covers ".." in the middle, at the start and at the end of the path, encoded in either case,
  // joined to an encoded slash, and next to a backslash.
  for (const char* path : {"/app/../secret", "/app/imgs/../../x.png", "/..", "/app/%2e%2e/x",
                           "/app/%2E%2E%2Fx", "/app/..\\x", "/app/.."}) {
    SCOPED_TRACE(path);
    auto request = http.GetText(server.Url(path));
    EXPECT_TRUE(request->IsDone()) << "refused before anything is sent";
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find(".."), std::string::npos) << request->Error();
  }
  // Gives a request that had been queued by mistake the chance to go out before the count is
  // checked.
  for (int i = 0; i < 10; ++i)
    http.Update();
  EXPECT_EQ(hits.load(), 0);
  // Dots that are no ".." segment are plain names.
  auto plain = http.GetText(server.Url("/app/a..b/..c/d.."));
  ASSERT_TRUE(Drive(*plain));
  EXPECT_TRUE(plain->Succeeded()) << plain->Error();
  // The plain names do reach the server, which also proves that the counting route works and the
  // zero above means something.
  EXPECT_EQ(hits.load(), 1);
}

TEST_F(HttpTest, FileNamesThatWouldLeaveTheFolderAreRefused) {
  const auto downloads = folder.Path() / "downloads";
  std::filesystem::create_directory(downloads);
  // Any separator is refused, even in "a/b.bin", which would stay below the folder. The names ".",
  // ".." and the empty one contain no separator but still do not name a file.
  for (const char* name : {"../escape.bin", "a/b.bin", "/escape.bin", "..", ".", ""}) {
    SCOPED_TRACE(name);
    auto request = http.GetFile(server.Url("/blob"), downloads, name);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("not a plain file name"), std::string::npos);
    for (int i = 0; i < 10; ++i)
      http.Update();
  }
  // The destination is one level down, so a file written to "../escape.bin" would appear in this
  // listing.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"downloads"});
  EXPECT_TRUE(std::filesystem::is_empty(downloads));
  EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST_F(HttpTest, MissingDestinationFolderIsAnError) {
  auto request = http.GetFile(server.Url("/blob"), folder.Path() / "absent", "blob.bin");
  // Done without an Update: the file is created when the request is made, so a missing folder is
  // known at once and no transfer is started.
  EXPECT_TRUE(request->IsDone());
  ExpectCleanFailure(*request, "cannot create a file");
}

// libcurl is mapped by the first request, not by the module: a start that never talks HTTP never
// pays for it and its TLS stack.
TEST(HttpLoading, LibcurlIsLoadedByTheFirstRequestNotByTheModule) {
  engine::Log::SetConsoleEnabled(false);
  // With RTLD_NOLOAD, dlopen returns a handle only for a library that is already mapped, so asking
  // does not load it. A successful call still adds a reference, which dlclose gives back.
  const auto loaded = [] {
    void* handle = dlopen(engine::CurlLibrary::INSTALLED_FILE, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
      dlclose(handle);
    return handle != nullptr;
  };
  // An earlier test in the same process may have loaded it already (ctest runs each alone).
  if (loaded())
    GTEST_SKIP() << "libcurl was loaded before this test began";
  TestServer server;
  server.Server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello world", "text/plain");
  });
  engine::Engine engine;
  Http& http = engine.Get<Http>();
  // A frame without requests must not load the library either.
  http.Update();
  EXPECT_FALSE(loaded());
  // A local file is read without it.
  testsupport::TempFolder source;
  std::ofstream(source.Path() / "app.json") << "{}";
  auto local = http.GetText("file://" + (source.Path() / "app.json").string(),
                            HttpOptions{.fileUrls = engine::FileUrls::Allow});
  http.Update();
  EXPECT_TRUE(local->Succeeded()) << local->Error();
  EXPECT_FALSE(loaded());
  auto request = http.GetText(server.Url("/hello"));
  // Already loaded when the call returns, before the next Update: making the request is what
  // triggers it.
  EXPECT_TRUE(loaded());
  for (int i = 0; i < kMaxPolls && !request->IsDone(); ++i) {
    http.Update();
    std::this_thread::sleep_for(kPollPause);
  }
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Text(), "hello world");
}

// A library file that cannot serve as curl, with the part of the error that says why.
struct UnusableLibraryCase {
  const char* name;
  const char* file;
  const char* reason;
};

// A machine without a usable libcurl still runs the game: every request fails at once with the
// reason, nothing reaches the server or the disk, and one line says why however many requests
// come. A working client in the same process is not disturbed.
TEST_F(HttpTest, WithoutAUsableLibcurlEveryRequestFailsAndOneLineSaysWhy) {
  std::atomic<int> hits{0};
  server.Server().Get("/counted", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("counted", "text/plain");
  });
  // The two cases fail at different stages. The first name cannot be opened; the second is the C
  // maths library, which opens but has none of curl's functions, so the error names the one that
  // was looked up.
  const std::vector<UnusableLibraryCase> cases = {
      {"not installed", "libcurl-not-installed.so.4", "cannot load libcurl-not-installed.so.4"},
      {"lacking curl's functions", "libm.so.6", "libm.so.6 lacks curl_global_init"},
  };
  testsupport::TempFolder source;
  std::ofstream(source.Path() / "app.json") << "{}";
  for (const UnusableLibraryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so the library name, the failure and the log all start fresh and
    // the fixture's own module stays as it is.
    engine::Engine bare;
    Http& without = bare.Add(std::make_unique<Http>(bare, c.file));
    engine::LogCapture log;
    // Two rounds of three kinds make six requests. With the one for "../a" below, seven failures
    // share the single log line counted at the end.
    for (int round = 0; round < 2; ++round) {
      for (HttpResponseKind kind :
           {HttpResponseKind::Text, HttpResponseKind::Image, HttpResponseKind::File}) {
        SCOPED_TRACE(KindName(kind));
        const std::string url = server.Url("/counted");
        auto request = kind == HttpResponseKind::Text    ? without.GetText(url)
                       : kind == HttpResponseKind::Image ? without.GetImage(url)
                                                         : without.GetFile(url, folder.Path(), "a");
        // Checked before any Update, so the failure is known when the call returns and a caller
        // does not wait for it.
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->Succeeded());
        EXPECT_NE(request->Error().find(c.reason), std::string::npos) << request->Error();
        EXPECT_EQ(without.ActiveCount(), 0u);
        without.Update();
      }
    }
    // A name that would be refused anyway fails the same way, without a line of its own.
    EXPECT_FALSE(without.GetFile(server.Url("/counted"), folder.Path(), "../a")->Succeeded());
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_EQ(folder.OpenDescriptors(), 0);
    // The game's own files still arrive: they never needed curl.
    auto local = without.GetText("file://" + (source.Path() / "app.json").string(),
                                 HttpOptions{.fileUrls = FileUrls::Allow});
    without.Update();
    EXPECT_TRUE(local->Succeeded()) << local->Error();
    EXPECT_EQ(local->Text(), "{}");
    const std::vector<engine::LogLine> lines = log.Lines();
    // Asserted, not just expected, because the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains(c.reason));
  }
  EXPECT_EQ(hits.load(), 0);

  auto request = http.GetText(server.Url("/counted"));
  ASSERT_TRUE(Drive(*request));
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  // This single hit comes from the fixture's own module. It shows that the failures did not spoil
  // the working library, and that the counter would have caught a request from the others.
  EXPECT_EQ(hits.load(), 1);
}

// Requests may be made from worker threads, and curl's global set-up is not thread-safe: however
// many threads ask at once, the library is loaded and set up once and they all get the same table.
TEST(CurlLibrary, ThreadsLoadingAtOnceShareOneTable) {
  constexpr int kThreads = 8;
  // Sized before the threads start, so each thread writes its own element and neither vector needs
  // a lock.
  std::vector<const engine::CurlLibrary*> tables(kThreads, nullptr);
  std::vector<std::string> errors(kThreads);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Holds each thread until go is set, so that the calls to Load fall as close together as
      // possible; otherwise the first could finish before the last thread exists.
      while (!go.load())
        std::this_thread::yield();
      tables[i] = engine::CurlLibrary::Load(engine::CurlLibrary::INSTALLED_FILE, errors[i]);
    });
  }
  go = true;
  // The results may be read only after all threads are joined.
  for (std::thread& thread : threads)
    thread.join();
  // Checked first, because eight null pointers would also be equal to each other.
  ASSERT_NE(tables[0], nullptr) << errors[0];
  for (int i = 0; i < kThreads; ++i)
    EXPECT_EQ(tables[i], tables[0]) << errors[i];
  // The table works: curl was set up before anyone got it.
  CURL* easy = tables[0]->curl_easy_init();
  EXPECT_NE(easy, nullptr);
  // The handle belongs to the caller and is released through the same table that made it.
  tables[0]->curl_easy_cleanup(easy);
}

}  // namespace
}  // namespace nettest
