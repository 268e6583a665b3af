// scripts/lib/web-apt's conversion of APT source lists into the deb-src entries of the page build's
// own APT: one-line .list files and deb822 .sources files, written into a temporary folder and
// converted there, as `update` converts the machine's own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

struct Conversion {
  int exitCode = -1;
  std::vector<std::string> entries;
  std::string errors;
};

// Writes `files` (name, text) into the folder and runs the conversion on them for bookworm, with
// the folder's "apt" as the script's own folder.
Conversion Convert(const testsupport::TempFolder& folder,
                   const std::vector<std::pair<std::string, std::string>>& files) {
  std::string command = "'" WEB_APT_PATH "' '" + folder / "apt" + "' sources bookworm";
  for (const auto& [name, text] : files) {
    std::ofstream(folder / name, std::ios::binary) << text;
    command += " '" + folder / name + "'";
  }
  command += " >'" + folder / "out" + "' 2>'" + folder / "err" + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Lines(ReadWhole(folder / "out")),
          ReadWhole(folder / "err")};
}

// Debian 12's own debian.sources, as a fresh install writes it.
constexpr const char* DEBIAN_SOURCES = R"(Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
)";

struct ConversionCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> entries;
};

class WebAptSources : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(WebAptSources, EveryDebEntryOfTheReleaseBecomesOneDebSrcEntry) {
  testsupport::TempFolder folder;
  const Conversion result = Convert(folder, GetParam().files);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.entries, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WebAptSources,
    ::testing::Values(
        ConversionCase{"Deb822",
                       {{"debian.sources", DEBIAN_SOURCES}},
                       {"deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                        "http://deb.debian.org/debian bookworm main",
                        "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                        "http://deb.debian.org/debian bookworm-updates main",
                        "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                        "http://deb.debian.org/debian-security bookworm-security main"}},
        // Options in brackets are kept; comments, deb-src lines, other releases and suites
        // (backports is not the release's own) are not converted.
        ConversionCase{"OneLine",
                       {{"sources.list",
                         "# deb http://deb.debian.org/debian bookworm main\n"
                         "deb [arch=amd64 signed-by=/usr/share/keyrings/a.gpg] "
                         "http://deb.debian.org/debian bookworm main contrib\n"
                         "  deb http://deb.debian.org/debian bookworm-updates main # updates\n"
                         "deb-src http://deb.debian.org/debian bookworm non-free\n"
                         "deb http://deb.debian.org/debian bullseye main\n"
                         "deb http://deb.debian.org/debian bookworm-backports main\n"}},
                       {"deb-src [arch=amd64 signed-by=/usr/share/keyrings/a.gpg] "
                        "http://deb.debian.org/debian bookworm main contrib",
                        "deb-src http://deb.debian.org/debian bookworm-updates main"}},
        // A stanza switched off or of deb-src only is not converted; one that lists several
        // types, URIs or key files is, for each URI, with its keys as a one-line list of them.
        ConversionCase{
            "Deb822StanzaKinds",
            {{"more.sources",
              "Types: deb\nURIs: http://a.example/debian\nSuites: bookworm\n"
              "Components: main\nEnabled: no\n"
              "\n"
              "Types: deb-src\nURIs: http://b.example/debian\nSuites: bookworm\n"
              "Components: main\n"
              "  \n"
              "Types: deb deb-src\nURIs: http://c.example/debian http://d.example/debian\n"
              "Suites: bookworm\nComponents: main\n"
              "Signed-By: /usr/share/keyrings/c.gpg /usr/share/keyrings/d.gpg\n"}},
            {"deb-src [signed-by=/usr/share/keyrings/c.gpg,/usr/share/keyrings/d.gpg] "
             "http://c.example/debian bookworm main",
             "deb-src [signed-by=/usr/share/keyrings/c.gpg,/usr/share/keyrings/d.gpg] "
             "http://d.example/debian bookworm main"}},
        // A field folded over several lines is one field.
        ConversionCase{"Deb822FoldedField",
                       {{"folded.sources",
                         "Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm\n"
                         " bookworm-updates\nComponents: main\n contrib\n"}},
                       {"deb-src http://deb.debian.org/debian bookworm main contrib",
                        "deb-src http://deb.debian.org/debian bookworm-updates main contrib"}},
        // Files that are neither kind (a list switched off by renaming it) are left out, and an
        // entry both kinds name is written once.
        ConversionCase{"BothKindsAndOthers",
                       {{"debian.sources", DEBIAN_SOURCES},
                        {"sources.list",
                         "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                         "http://deb.debian.org/debian bookworm main\n"},
                        {"vendor.list.disabled", "deb http://vendor.example/apt bookworm main\n"},
                        {"vendor.sources.save",
                         "Types: deb\nURIs: http://vendor.example/apt\nSuites: bookworm\n"
                         "Components: main\n"}},
                       {"deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                        "http://deb.debian.org/debian bookworm main",
                        "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                        "http://deb.debian.org/debian bookworm-updates main",
                        "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                        "http://deb.debian.org/debian-security bookworm-security main"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without one deb entry of the release there is nothing to fetch sources from: the script says so
// and fails rather than writing an empty list.
TEST(WebAptSourcesNone, NoEntryOfTheReleaseFailsWithOneLine) {
  for (const auto& files : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {},
           {{"sources.list",
             "# deb http://deb.debian.org/debian bookworm main\n"
             "deb http://deb.debian.org/debian bullseye main\n"},
            {"off.sources",
             "Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm\n"
             "Components: main\nEnabled: no\n"}}}) {
    testsupport::TempFolder folder;
    const Conversion result = Convert(folder, files);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.entries.empty());
    EXPECT_NE(result.errors.find("web-apt: the APT sources name no Debian archive of release "
                                 "bookworm"),
              std::string::npos)
        << result.errors;
  }
}

// A .sources file may carry its key inline; a one-line entry can only name a key file, so the key
// goes into a file of the script's own folder, which the entry names: the sources stay checked.
TEST(WebAptSourcesInlineKey, TheKeyIsWrittenIntoTheScriptsFolder) {
  testsupport::TempFolder folder;
  const Conversion result = Convert(folder, {{"inline.sources",
                                              "Types: deb\nURIs: http://deb.debian.org/debian\n"
                                              "Suites: bookworm\nComponents: main\nSigned-By:\n"
                                              " -----BEGIN PGP PUBLIC KEY BLOCK-----\n"
                                              " .\n"
                                              " mDMEZabc\n"
                                              " =AbCd\n"
                                              " -----END PGP PUBLIC KEY BLOCK-----\n"}});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.entries.size(), 1u);
  const std::string& entry = result.entries[0];
  const std::string prefix = "deb-src [signed-by=";
  const std::size_t end = entry.find("] ");
  ASSERT_EQ(entry.rfind(prefix, 0), 0u) << entry;
  ASSERT_NE(end, std::string::npos) << entry;
  EXPECT_EQ(entry.substr(end + 2), "http://deb.debian.org/debian bookworm main");
  const fs::path key = entry.substr(prefix.size(), end - prefix.size());
  EXPECT_EQ(key.parent_path(), fs::path(folder / "apt") / "keys");
  EXPECT_EQ(key.extension(), ".asc");
  EXPECT_EQ(ReadWhole(key),
            "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmDMEZabc\n=AbCd\n"
            "-----END PGP PUBLIC KEY BLOCK-----\n");
}

}  // namespace
