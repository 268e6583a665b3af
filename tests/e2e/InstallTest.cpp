#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "RunBinary.h"

// `cmake --install` into a temporary prefix: the program in bin/, its assets in share/games/
// (never share/bossdash/, the player's data folder of a ~/.local install), the desktop entry, the
// icons (a scalable one too), the AppStream metadata, the manual page, copyright and changelog
// land where GNU and the desktops look for them; the installed program starts from there with
// its assets; both validators pass the desktop files; the manual page is --help's own text.

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Command {
  // Stays -1 when the shell cannot be started, so that failure is never mistaken for success.
  int exitCode = -1;
  std::string output;
};

Command RunCommand(const std::string& line) {
  Command c;
  // A pipe opened for reading carries standard output alone; the redirection adds the error
  // stream, where tools may print their complaints.
  FILE* pipe = popen((line + " 2>&1").c_str(), "r");
  if (!pipe)
    return c;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
    c.output += buffer.data();
  // The output is read to its end before pclose waits for the command; otherwise a command with
  // much output could block on a full pipe or be cut off. The result is a wait status, from which
  // the exit code can be taken only after a normal exit.
  const int status = pclose(pipe);
  c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

// Single quotes keep spaces and shell characters in a path literal. The path itself must not
// contain a single quote.
std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}

TEST(Install, IntoATemporaryPrefixStartsWithItsAssetsAndValidates) {
  TempDir dir;
  const fs::path prefix = dir.Path() / "prefix";
  const fs::path build = fs::path(BOSSDASH_TEST_BIN_DIR).parent_path();
  const Command install = RunCommand(std::string(BOSSDASH_CMAKE_COMMAND) + " --install " +
                                     Quote(build) + " --prefix " + Quote(prefix));
  ASSERT_EQ(install.exitCode, 0) << install.output;

  const std::string id = "com.example.bossdash";
  const fs::path share = prefix / "share";
  const fs::path assets = share / "games" / "bossdash";
  for (const fs::path& p :
       {prefix / "bin" / "bossdash", assets / "manifest.json",
        assets / "sounds" / "music_title.wav", assets / "icons" / "64.png",
        share / "applications" / (id + ".desktop"), share / "metainfo" / (id + ".metainfo.xml"),
        share / "icons/hicolor/scalable/apps" / (id + ".svg"), share / "man/man6/bossdash.6.gz",
        share / "doc/bossdash/copyright", share / "doc/bossdash/changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(p)) << p;
  }
  EXPECT_FALSE(fs::exists(share / "bossdash")) << "the assets must not share the data folder";
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps" / (id + ".png")))
        << size;
  EXPECT_FALSE(fs::exists(assets / "icons" / "16.png")) << "the icons belong to the icon theme";
  EXPECT_FALSE(fs::exists(assets / "contact-sheet.png"));

  // Started from the prefix, far from the build's assets, it finds its own and shows the title.
  const Command run = RunCommand(
      Quote(prefix / "bin" / "bossdash") + " --headless --lang en --frames 60 --data-dir " +
      Quote(dir.Path() / "data") + " --dump-state " + Quote(dir.Path() / "state.json"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("missing"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
  const json state = json::parse(ReadFile(dir.Path() / "state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["scenes"], json::array({"Boot", "UI", "KeepAcrossLoads"}));

  const Command desktop =
      RunCommand("desktop-file-validate " + Quote(share / "applications" / (id + ".desktop")));
  EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "") << "desktop-file-validate is not clean";
  const Command appstream = RunCommand("appstreamcli validate --no-net --pedantic " +
                                       Quote(share / "metainfo" / (id + ".metainfo.xml")));
  EXPECT_EQ(appstream.exitCode, 0) << appstream.output;
  EXPECT_NE(appstream.output.find("Validation was successful."), std::string::npos)
      << appstream.output;
  EXPECT_EQ(appstream.output.find("I:"), std::string::npos) << appstream.output;
  EXPECT_EQ(appstream.output.find("W:"), std::string::npos) << appstream.output;

  // The manual page carries the options, the exit codes and the bug-report line of --help; man
  // itself finds nothing wrong in it.
  const Command page = RunCommand("zcat " + Quote(share / "man/man6/bossdash.6.gz"));
  ASSERT_EQ(page.exitCode, 0) << page.output;
  for (const char* option :
       {"headless", "record", "verbose", "safe\\-area", "rewarded\\-placement"})
    EXPECT_NE(page.output.find(std::string(".B \\-\\-") + option), std::string::npos) << option;
  EXPECT_NE(page.output.find(".SH \"EXIT STATUS\"\n.TP\n.B 0"), std::string::npos) << page.output;
  EXPECT_NE(page.output.find("REPORTING BUGS"), std::string::npos) << page.output;
  const Command lint = RunCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
                                  Quote(share / "man/man6/bossdash.6.gz") + " >/dev/null");
  EXPECT_EQ(lint.output, "") << "man warns about the page";
  // The newest release is this version in the changelog and the AppStream metadata alike.
  const std::string version = RunCommand(Quote(prefix / "bin" / "bossdash") + " --version").output;
  ASSERT_EQ(version.rfind("bossdash ", 0), 0u) << version;
  const std::string number = version.substr(9, version.find('\n') - 9);
  const Command changelog = RunCommand("zcat " + Quote(share / "doc/bossdash/changelog.gz"));
  EXPECT_EQ(changelog.output.rfind("bossdash (" + number + ") ", 0), 0u) << changelog.output;
  const std::string metainfo = ReadFile(share / "metainfo" / (id + ".metainfo.xml"));
  EXPECT_NE(metainfo.find("<release version=\"" + number + "\""), std::string::npos) << number;
  EXPECT_EQ(metainfo.find("<release version=\"" + number + "\""), metainfo.find("<release "))
      << "the newest release comes first";
}

}  // namespace
}  // namespace e2e
