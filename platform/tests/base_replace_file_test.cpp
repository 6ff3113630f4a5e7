// Replacing a file's contents: the whole new contents or the old file, never a part,
// the target's permissions kept, nothing left beside it.
#include "base/replace_file.h"
#include "base/replacing_file.h"
#include "base/temp_names.h"

#include "support/file_bytes.h"
#include "support/killed_child.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::size_t entries(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplaceFile, WritesNewFilesAndReplacesOldOnes) {
  const kestrine::testing::ScratchFolder scratch;
  const fs::path fresh = scratch / "fresh.txt";
  ASSERT_TRUE(kestrine::base::replace_file_contents(fresh, "one\r\n"));
  EXPECT_EQ(kestrine::testing::file_bytes(fresh), "one\r\n");
  EXPECT_TRUE((fs::status(fresh).permissions() & fs::perms::group_read) != fs::perms::none);

  // A read-only file is replaced too, and stays read-only.
  const fs::path kept = scratch / "kept.txt";
  std::ofstream(kept) << "old contents, longer than the new";
  fs::permissions(kept, fs::perms::owner_read);
  ASSERT_TRUE(kestrine::base::replace_file_contents(kept, "new"));
  EXPECT_EQ(kestrine::testing::file_bytes(kept), "new");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read);
  EXPECT_EQ(entries(scratch.path()), 2u);
}

TEST(ReplaceFile, AFailedWriteLeavesTheTargetAndNothingElse) {
  const kestrine::testing::ScratchFolder scratch;
  EXPECT_FALSE(kestrine::base::replace_file_contents(scratch / "no" / "such.txt", "x"));
  // The target is a folder: it cannot be replaced by a file, and stays as it was.
  fs::create_directory(scratch / "folder");
  EXPECT_FALSE(kestrine::base::replace_file_contents(scratch / "folder", "x"));
  EXPECT_TRUE(fs::is_directory(scratch / "folder"));
  EXPECT_EQ(entries(scratch.path()), 1u);
}

TEST(ReplaceFile, AFileWrittenInPartsTakesTheTargetsPlaceOnlyOnCommit) {
  const kestrine::testing::ScratchFolder scratch;
  const fs::path target = scratch / "target.txt";
  std::ofstream(target) << "older";
  {
    kestrine::base::ReplacingFile file(target);
    ASSERT_TRUE(file.is_open());
    EXPECT_TRUE(file.write("new "));
    EXPECT_TRUE(file.write("contents"));
    EXPECT_EQ(kestrine::testing::file_bytes(target), "older");
    EXPECT_EQ(entries(scratch.path()), 2u);  // the target and the file being written
  }
  // Left without a commit: the new file is gone, the target as it was.
  EXPECT_EQ(kestrine::testing::file_bytes(target), "older");
  EXPECT_EQ(entries(scratch.path()), 1u);

  kestrine::base::ReplacingFile file(target);
  EXPECT_TRUE(file.write("new contents"));
  EXPECT_TRUE(file.commit());
  EXPECT_EQ(kestrine::testing::file_bytes(target), "new contents");
  EXPECT_FALSE(file.write("more"));  // a committed file takes no more
  EXPECT_EQ(entries(scratch.path()), 1u);

  kestrine::base::ReplacingFile nowhere(scratch / "no" / "such.txt");
  EXPECT_FALSE(nowhere.is_open());
  EXPECT_EQ(nowhere.error(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(nowhere.write("x"));
  EXPECT_FALSE(nowhere.commit());
}

TEST(ReplaceFile, TheNewFileOfAKilledRunIsRemovedByTheNextRunInItsFolder) {
  const kestrine::testing::ScratchFolder scratch;
  const fs::path target = scratch / "line1.dat";
  std::ofstream(target) << "older";
  // A run that goes on keeps its file while others write beside it.
  kestrine::testing::LiveChild running([&] {
    static kestrine::base::ReplacingFile file(scratch / "line2.dat");
    if (!file.write("being written")) throw std::runtime_error("not written");
  });
  ASSERT_TRUE(running.worked());
  kestrine::testing::killed_after([&] {
    static kestrine::base::ReplacingFile file(target);
    if (!file.write("half a file")) throw std::runtime_error("not written");
  });
  ASSERT_EQ(entries(scratch.path()), 3u);

  kestrine::base::ReplacingFile next(target);
  ASSERT_TRUE(next.write("new"));
  ASSERT_TRUE(next.commit());
  EXPECT_EQ(kestrine::testing::file_bytes(target), "new");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(scratch.path()))
    names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
  const std::string other = names[0] == "line1.dat" ? names[1] : names[0];
  EXPECT_EQ(
      other.rfind(
          ".writing-" + kestrine::base::host_name() + "-" + std::to_string(running.pid()) + "-", 0),
      0u)
      << other;
}

TEST(ReplaceFile, BytesWrittenCanBeWrittenOverBeforeTheCommit) {
  const kestrine::testing::ScratchFolder scratch;
  const fs::path target = scratch / "patched.bin";
  kestrine::base::ReplacingFile file(target);
  ASSERT_TRUE(file.write("head...."));
  EXPECT_EQ(file.size(), 8u);
  ASSERT_TRUE(file.write("tail"));
  ASSERT_TRUE(file.write_at(4, "1234"));
  // The next write goes on at the end, not after the patch.
  ASSERT_TRUE(file.write("!"));
  EXPECT_EQ(file.size(), 13u);
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(kestrine::testing::file_bytes(target), "head1234tail!");

  // A patch reaching past what was written fails the file: nothing takes the target's place.
  kestrine::base::ReplacingFile beyond(scratch / "beyond.bin");
  ASSERT_TRUE(beyond.write("abc"));
  EXPECT_FALSE(beyond.write_at(2, "xy"));
  EXPECT_FALSE(beyond.commit());
  EXPECT_FALSE(fs::exists(scratch / "beyond.bin"));
  EXPECT_EQ(entries(scratch.path()), 1u);
}

}  // namespace
