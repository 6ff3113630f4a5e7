#include "base/temp_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

}  // namespace
