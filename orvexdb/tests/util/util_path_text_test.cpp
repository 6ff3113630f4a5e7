#include "util/parsing/byte_order.h"
#include "text/null_text.h"
#include "paths/path_names.h"
#include "util/parsing/text_tokens.h"
#include "../support/util_test_support.h"

#include <cstring>
#include <filesystem>

using namespace orvex::util;
using namespace kestrine::paths;
using namespace kestrine::text;
using orvex::util::testing::UtilTest;

namespace fs = std::filesystem;

namespace {

class UtilPaths : public UtilTest {};

TEST_F(UtilPaths, SplitsPathsIntoNameBaseExtensionAndFolder) {
  struct Case {
    std::string path, name, base, extension, folder, folder_no_drive;
  };
  const std::vector<Case> cases = {
      {"/data/line1.dat", "line1.dat", "line1", "dat", "/data/", "/data/"},
      {"/a/b.tar.gz", "b.tar.gz", "b.tar", "gz", "/a/", "/a/"},
      {"/home/u/.profile", ".profile", "", "profile", "/home/u/", "/home/u/"},
      {"/data/sub/x.dat", "x.dat", "x", "dat", "/data/sub/", "/data/sub/"},
      {"/x.dat", "x.dat", "x", "dat", "/", "/"},
      {"/data/", "", "", "", "/data/", "/data/"},
      {"/data/x.", "x.", "x", "", "/data/", "/data/"},
      {"/data/../other/./y.txt", "y.txt", "y", "txt", "/other/", "/other/"},
      {"C:\\data\\line1.dat", "line1.dat", "line1", "dat", "", ""},  // folder checked below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(file_name_of_path(c.path), c.name);
    EXPECT_EQ(file_base_name(c.path), c.base);
    EXPECT_EQ(file_extension(c.path), c.extension);
    if (!c.folder.empty()) {
      EXPECT_EQ(folder_of_path(c.path), c.folder);
      EXPECT_EQ(folder_of_path_without_drive(c.path), c.folder_no_drive);
    }
  }
  // A name without any separator comes back exactly as passed, blanks included.
  EXPECT_EQ(file_name_of_path("  line1.dat "), "  line1.dat ");
  EXPECT_EQ(folder_of_path("x.dat"), "");
  EXPECT_EQ(file_name_of_path("   "), "");
}

TEST_F(UtilPaths, RelativePathsResolveAgainstTheCurrentFolder) {
  fs::create_directories(dir_ / "survey" / "raw");
  fs::current_path(dir_);
  const std::string here = fs::current_path().string();
  EXPECT_EQ(folder_of_path("survey/raw/a.dat"), here + "/survey/raw/");
  // A path ending in a separator comes back unchanged unless it holds a dot.
  EXPECT_EQ(folder_of_path("survey/raw/"), "survey/raw/");
  EXPECT_EQ(folder_of_path("survey/./raw/"), here + "/survey/raw/");
  EXPECT_EQ(folder_of_path_without_drive("survey/raw/"), "/survey/raw/");
  // A last element "." names the folder it resolves to.
  EXPECT_EQ(file_name_of_path("survey/raw/."), "raw");
}

TEST_F(UtilPaths, FileExistsGivesTheNameOfAnOrdinaryFile) {
  write_file("Line1.DAT", "x");
  write_file("line2.dat", "x");
  write_file(".hidden.dat", "x");
  fs::create_directories(dir_ / "folder.dat");
  EXPECT_EQ(file_exists(path("line2.dat")), "line2.dat");
  EXPECT_EQ(file_exists("  " + path("line2.dat") + "  "), "line2.dat");
  EXPECT_EQ(file_exists(path("line1.dat")), "Line1.DAT");  // only by letter case
  EXPECT_EQ(file_exists(path("*.dat")), "line2.dat");
  EXPECT_EQ(file_exists(path("l?ne1.*")), "Line1.DAT");
  EXPECT_EQ(file_exists(path("folder.dat")), "");
  EXPECT_EQ(file_exists(path("missing.dat")), "");
  EXPECT_EQ(file_exists(path("no-folder/*.dat")), "");
  EXPECT_EQ(file_exists(""), "");
}

TEST_F(UtilPaths, SameFilePathSeesThroughDotsAndLinks) {
  fs::create_directories(dir_ / "out");
  write_file("survey.mdb", "x");
  fs::create_symlink(dir_ / "survey.mdb", dir_ / "link.mdb");
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {path("survey.mdb"), path("survey.mdb"), true},
      {path("survey.mdb"), path("out/../survey.mdb"), true},
      {path("survey.mdb"), path("./survey.mdb"), true},
      {path("survey.mdb"), path("link.mdb"), true},
      {path("survey.mdb"), path("Survey.mdb"), false},  // letter case names another file
      {path("survey.mdb"), path("out/survey.mdb"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(same_file_path(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST_F(UtilPaths, ChangeToFolderTakesAFoldersOrAFilesFolder) {
  fs::create_directories(dir_ / "a" / "b");
  write_file("a/b/x.dat", "x");
  const fs::path real = fs::canonical(dir_);
  change_to_folder(path("a"));
  EXPECT_EQ(fs::current_path(), real / "a");
  change_to_folder(path("a/b/x.dat"));
  EXPECT_EQ(fs::current_path(), real / "a" / "b");
  change_to_folder(path("missing/y.dat"));  // nothing happens
  change_to_folder("   ");
  EXPECT_EQ(fs::current_path(), real / "a" / "b");
}

TEST(UtilTokens, NextTokenTakesFieldsOffTheLineCallByCall) {
  std::string line = "12, 34 ;\"a b\",,x'y";
  std::vector<std::string> got;
  for (int i = 0; i < 6; ++i) got.push_back(next_token(line));
  EXPECT_EQ(got, (std::vector<std::string>{"12", "34", "a b", "", "x", "y"}));
  EXPECT_EQ(line, "");
  EXPECT_EQ(next_token(line), "");
  EXPECT_EQ(line, "");
}

TEST(UtilTokens, QuotesAndSeparators) {
  struct Case {
    std::string line, token, rest;
  };
  const std::vector<Case> cases = {
      {"\"abc", "abc", ""},                 // a lone opening quote is ignored
      {"ab\"c d", "ab\"c", "d"},            // a quote inside a plain token stays
      {"\" a\tb \" next", "a\tb", "next"},  // tabs stay inside, blanks at the ends go
      {"\"\tab \"", "\tab", ""},            // only blanks are trimmed, never tabs
      {"\"\"rest", "", "rest"},             // two quotes: an empty token
      {"\"", "", ""},
      {",x", "", "x"},  // a leading separator gives an empty token
      {"\t \tword  ;  more", "word", "  more"},
      {"   ", "", ""},
      {"solo", "solo", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(next_token(line), c.token) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST(UtilNullText, CutsAndBlanksNuls) {
  const std::string buffer("  abc\0xyz", 9);
  EXPECT_EQ(text_before_null(buffer), "abc");
  EXPECT_EQ(trim_api_string(buffer), "abc");
  EXPECT_EQ(text_before_null(std::string("\0abc", 4)), "");
  EXPECT_EQ(blank_nulls(std::string("\0a\0b\0", 5)), "a b");

  std::string arg(" ab \0cd", 7);
  EXPECT_EQ(cut_at_null(arg), "ab");
  EXPECT_EQ(arg, " ab ");  // cut, not trimmed
}

TEST(UtilByteOrder, SwapsAndReverses) {
  EXPECT_EQ(swap_bytes16(0x1234), 0x3412);
  EXPECT_EQ(swap_bytes16(-1), -1);
  EXPECT_EQ(swap_bytes16(1), 256);
  for (double v : {1.0, -3.75e-200, 6.02214076e23}) {
    EXPECT_NE(reverse_double_bytes(v), v);
    EXPECT_EQ(reverse_double_bytes(reverse_double_bytes(v)), v);
  }
  // 1.0 stored big-endian starts with 0x3F 0xF0.
  const uint8_t big_endian_one[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  double raw;
  std::memcpy(&raw, big_endian_one, 8);
  EXPECT_EQ(reverse_double_bytes(raw), 1.0);
}

}  // namespace
