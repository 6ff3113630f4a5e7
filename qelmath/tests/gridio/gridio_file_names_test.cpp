#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "gridio/file_names.h"
#include "gridio/system_services.h"
#include "qelmath/qel_system.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder that is the current folder for the test's duration.
class GridioFileNames : public ::testing::Test {
 protected:
  static void touch(const fs::path& p, const std::string& text = "") {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    return whole.str();
  }
  kestrine::testing::ScratchFolder scratch_{true};
  fs::path dir_ = scratch_.path();
};

// Restores an environment variable when it leaves scope.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) {
      had_ = true;
      value_ = v;
    }
  }
  ~EnvGuard() {
    if (had_)
      ::setenv(name_, value_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string value_;
};

TEST_F(GridioFileNames, VersionIsThirtyTwoFiveEight) {
  int32_t id = 0, major = 0, minor = 0;
  QEL_DLL_VERSION(&id, &major, &minor);
  EXPECT_EQ(id, 32);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 8);
}

TEST_F(GridioFileNames, ScratchNamesSkipExistingFiles) {
  auto first = qel::scratch_file_name("");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.name, "~scratch0000.tmp");
  EXPECT_EQ(first.name.size(), 16u);
  touch(first.name);
  EXPECT_EQ(qel::scratch_file_name("").name, "~scratch0001.tmp");
  // A dangling link holds its name too.
  fs::create_symlink("nowhere", "~scratch0001.tmp");
  EXPECT_EQ(qel::scratch_file_name("").name, "~scratch0002.tmp");

  auto four = qel::scratch_file_name("work");
  EXPECT_EQ(four.status, 0);
  EXPECT_EQ(four.name, "work0000.tmp");
  EXPECT_EQ(four.name.size(), 12u);
}

TEST_F(GridioFileNames, ScratchNameFailsWhenAllTakenOrTooLong) {
  for (int i = 0; i <= 256; ++i) {
    char n[32];
    std::snprintf(n, sizeof n, "~scratch%04d.tmp", i);
    touch(n);
  }
  auto r = qel::scratch_file_name("");
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.name, "~scratch0256.tmp");
  // The name text must hold the prefix and eight more characters.
  EXPECT_EQ(qel::scratch_file_name("abcd", 11).status, -1);
  EXPECT_EQ(qel::scratch_file_name("abcd", 12).name, "abcd0000.tmp");
}

TEST_F(GridioFileNames, TempFilesAreNewAndUnique) {
  auto a = qel::temp_file_name(dir_.string(), "geo");
  auto b = qel::temp_file_name(dir_.string(), "geo");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->parent_path(), dir_);
  EXPECT_EQ(a->filename().string().rfind("geo", 0), 0u);
  EXPECT_TRUE(fs::exists(*a));
  EXPECT_EQ(fs::file_size(*a), 0u);
  EXPECT_FALSE(qel::temp_file_name((dir_ / "missing").string(), "geo"));
}

TEST_F(GridioFileNames, TempFolderFollowsTempThenTmpdir) {
  EnvGuard g1("TEMP"), g2("TMPDIR");
  ::setenv("TEMP", dir_.c_str(), 1);
  ::setenv("TMPDIR", "/nonexistent", 1);
  EXPECT_EQ(qel::temp_folder(), dir_);
  auto t = qel::temp_file_name("", "q");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->parent_path(), dir_);
  ::unsetenv("TEMP");
  EXPECT_EQ(qel::temp_folder(), fs::path("/nonexistent"));
  ::unsetenv("TMPDIR");
  EXPECT_EQ(qel::temp_folder(), fs::path("/tmp"));
}

TEST_F(GridioFileNames, CopyReplacesTargetAndDeleteCounts) {
  touch("src.bin", "new");
  touch("dst.bin", "old and longer");
  EXPECT_TRUE(qel::copy_file("src.bin", "dst.bin"));
  EXPECT_EQ(slurp("dst.bin"), "new");
  EXPECT_FALSE(qel::copy_file("missing.bin", "other.bin"));
  EXPECT_FALSE(fs::exists("other.bin"));
  EXPECT_FALSE(qel::copy_file("src.bin", "src.bin"));
  EXPECT_EQ(slurp("src.bin"), "new");

  EXPECT_EQ(qel::delete_file("missing.bin"), 0);
  EXPECT_EQ(qel::delete_file("dst.bin"), 1);
  EXPECT_FALSE(fs::exists("dst.bin"));
  fs::create_directory("folder");
  EXPECT_EQ(qel::delete_file("folder"), 0);
  EXPECT_TRUE(fs::exists("folder"));
}

TEST_F(GridioFileNames, FindFileInPathSearchesFoldersInOrder) {
  EnvGuard g("PATH");
  fs::create_directories("one");
  fs::create_directories("two");
  touch("two/tool.so");
  touch("one/other.so");
  ::setenv("PATH", ((dir_ / "one").string() + ":" + (dir_ / "two").string()).c_str(), 1);

  char found[256];
  const std::string name = "tool.so   ";
  const int32_t n = FINDFILEINPATH(name.data(), static_cast<int32_t>(name.size()), found, 256);
  const std::string want = (dir_ / "two" / "tool.so").string();
  EXPECT_EQ(n, static_cast<int32_t>(want.size()));
  EXPECT_EQ(std::string(found, static_cast<size_t>(n)), want);
  EXPECT_EQ(found[n], ' ');

  // A found path longer than the text is cut to it.
  char small[8];
  EXPECT_EQ(FINDFILEINPATH(name.data(), 7, small, 8), 8);
  EXPECT_EQ(std::string(small, 8), want.substr(0, 8));

  EXPECT_EQ(FINDFILEINPATH("absent.so", 9, found, 256), 0);
  // Folders are not files.
  EXPECT_EQ(FINDFILEINPATH("one", 3, found, 256), 0);
}

TEST_F(GridioFileNames, CommandRunsUpToNulOrFirst255Characters) {
  EXPECT_EQ(FSYSTEM("true", 4), 0);
  EXPECT_EQ(FSYSTEM("false", 5), -1);
  EXPECT_EQ(FSYSTEM("exit 3", 6), -1);

  // Only the part before the NUL runs.
  const char with_nul[] = "touch a.txt\0touch b.txt";
  EXPECT_EQ(FSYSTEM(with_nul, sizeof with_nul - 1), 0);
  EXPECT_TRUE(fs::exists("a.txt"));
  EXPECT_FALSE(fs::exists("b.txt"));

  // Characters beyond the 255th are not part of the command.
  std::string cmd = "touch c.txt";
  cmd.resize(255, ' ');
  cmd += "; touch d.txt";
  EXPECT_EQ(FSYSTEM(cmd.data(), static_cast<int32_t>(cmd.size())), 0);
  EXPECT_TRUE(fs::exists("c.txt"));
  EXPECT_FALSE(fs::exists("d.txt"));
}

}  // namespace
