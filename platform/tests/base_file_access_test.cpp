// Whether a file or folder may be written: the system's answer, and no write permission
// for anyone counts as read-only even where the system would allow it (an administrator).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_access.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using kestrine::base::may_write;

TEST(BaseFileAccess, AnEntryNobodyMayWriteIsReadOnly) {
  kestrine::testing::ScratchFolder dir;
  const fs::path file = dir / "survey.mdb";
  std::ofstream(file) << "x";
  const fs::path folder = dir / "folder";
  fs::create_directory(folder);
  struct Case {
    fs::path entry;
    fs::perms perms;
    bool writable;
  };
  using P = fs::perms;
  const Case cases[] = {
      {file, P::owner_read | P::owner_write | P::group_read, true},
      {file, P::owner_read | P::group_read | P::others_read, false},
      {folder, P::owner_all | P::group_read | P::group_exec, true},
      {folder, P::owner_read | P::owner_exec | P::others_read | P::others_exec, false},
  };
  for (const Case& c : cases) {
    fs::permissions(c.entry, c.perms);
    EXPECT_EQ(may_write(c.entry), c.writable) << c.entry << " " << static_cast<int>(c.perms);
  }
  fs::permissions(folder, P::owner_all);
  EXPECT_FALSE(may_write(dir / "missing"));
  EXPECT_EQ(kestrine::base::folder_of("survey.mdb"), fs::path("."));
  EXPECT_EQ(kestrine::base::folder_of("/d/survey.mdb"), fs::path("/d"));
}

}  // namespace
