#include "base/temp_names.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "support/scratch_folder.h"

namespace {

namespace base = kestrine::base;
namespace fs = std::filesystem;

// Sets or clears an environment variable for one test.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(BaseTempNames, TempFolderIsTempThenTmpdirThenTmp) {
  const struct {
    const char* temp;
    const char* tmpdir;
    const char* want;
  } cases[] = {
      {"/a", "/b", "/a"},    {"", "/b", "/b"},           {nullptr, "/b", "/b"},
      {nullptr, "", "/tmp"}, {nullptr, nullptr, "/tmp"},
  };
  for (const auto& c : cases) {
    const EnvVar temp("TEMP", c.temp), tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(base::temp_folder(), fs::path(c.want));
  }
}

TEST(BaseTempNames, UniqueFilesAndFoldersAreNewAndApart) {
  const kestrine::testing::ScratchFolder scratch;
  std::set<fs::path> seen;
  for (int i = 0; i < 20; ++i) {
    const auto f = base::make_unique_file(scratch.path(), "qel", ".tmp");
    ASSERT_TRUE(f);
    EXPECT_TRUE(fs::is_regular_file(*f));
    EXPECT_EQ(fs::file_size(*f), 0u);
    EXPECT_EQ(f->parent_path(), scratch.path());
    EXPECT_EQ(f->filename().string().substr(0, 3), "qel");
    EXPECT_EQ(f->extension(), ".tmp");
    EXPECT_TRUE(seen.insert(*f).second);
  }
  const auto d = base::make_unique_folder(scratch.path(), "run-");
  ASSERT_TRUE(d);
  EXPECT_TRUE(fs::is_directory(*d));
  EXPECT_EQ(fs::status(*d).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(BaseTempNames, AMissingFolderGivesNoName) {
  const kestrine::testing::ScratchFolder scratch;
  EXPECT_FALSE(base::make_unique_file(scratch / "missing", "qel", ".tmp"));
  EXPECT_FALSE(base::make_unique_folder(scratch / "missing", "run-"));
}

// A process that has ended: forked, exited and waited for.
pid_t ended_process() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(BaseTempNames, LeftoversOfEndedProcessesGoAndEverythingElseStays) {
  const kestrine::testing::ScratchFolder scratch;
  const std::string tag = base::maker_tag();
  const std::string host = base::host_name();
  ASSERT_EQ(tag, host + "-" + std::to_string(getpid()) + "-");
  const std::string ended = std::to_string(ended_process());
  const struct {
    std::string name;
    bool stays;
  } cases[] = {
      {".writing-" + host + "-" + ended + "-a1b2c3.tmp", false},
      {".writing-" + tag + "a1b2c3.tmp", true},      // this process runs
      {".writing-" + host + "-1-a1b2c3.tmp", true},  // init runs
      {".writing-other-host-" + ended + "-a1b2c3.tmp", true},
      {".writing-a1b2c3.tmp", true},  // no maker named
      {".writing-" + host + "-" + ended + "-a1b2c3.dat", true},
      {"notes-" + host + "-" + ended + "-a1b2c3.tmp", true},
      {".writing-" + host + "-" + ended + "-a1.tmp", true},
  };
  for (const auto& c : cases) std::ofstream(scratch / c.name) << "x";
  // A folder of an ended run goes with what it holds.
  const fs::path folder = scratch / (".writing-" + host + "-" + ended + "-z9y8x7.tmp");
  fs::create_directory(folder);
  std::ofstream(folder / "inside") << "x";

  base::remove_leftovers(scratch.path(), ".writing-", ".tmp");
  for (const auto& c : cases) EXPECT_EQ(fs::exists(scratch / c.name), c.stays) << c.name;
  EXPECT_FALSE(fs::exists(folder));
  base::remove_leftovers(scratch / "missing", ".writing-", ".tmp");  // nothing to do
}

}  // namespace
