// Replacing a file's contents: the whole new contents or the old file, never a part,
// the target's permissions kept, nothing left beside it.
#include "base/replace_file.h"
#include "base/replacing_file.h"
#include "base/temp_names.h"

#include "support/file_bytes.h"
#include "support/killed_child.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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

// ---- Files replaced together ---------------------------------------------------------

// Every entry of the folder with its bytes ("<folder>" for a folder), the disk's filler
// left out.
std::map<std::string, std::string> folder_contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name == ".filler") continue;
    out[name] = e.is_directory() ? "<folder>" : kestrine::testing::file_bytes(e.path());
  }
  return out;
}

// "a", "b" and then `third` written and committed, each as far as it goes.
void write_set_files(const fs::path& folder, const char* third) {
  for (const char* name : {"a", "b", third}) {
    kestrine::base::ReplacingFile f(folder / name);
    if (!f.write(std::string("new ") + name)) return;
    f.commit();
  }
}

// The older files "a" and "b" and a folder "c", then a set that writes "a", "b" and a new
// "n" and, as each case has it, commits or fails: all three in place, or every older file
// as it was and nothing else left.
TEST(ReplaceFileSet, FilesOfASetTakeTheirPlacesTogetherOrNoneDoes) {
  using kestrine::base::ReplacingFile;
  using kestrine::base::ReplacingFileSet;
  struct Case {
    const char* name;
    // Writes the set's files; false when the set is then left without a commit.
    bool (*write)(const fs::path& folder);
    bool committed;
    const char* failed;  // the file the set names as failed, or ""
  };
  const Case cases[] = {
      {"committed", [](const fs::path& f) { return write_set_files(f, "n"), true; }, true, ""},
      {"no commit", [](const fs::path& f) { return write_set_files(f, "n"), false; }, false, ""},
      // A failure its writer passes over: the file is not written, and the set fails.
      {"a file that failed",
       [](const fs::path& f) {
         write_set_files(f, "n");
         ReplacingFile bad(f / "x");
         bad.write("abc");
         bad.write_at(5, "y");
         return true;
       },
       false, "x"},
      {"a file that cannot be made",
       [](const fs::path& f) { return write_set_files(f, "missing/n"), true; }, false, "missing/n"},
      // The last file cannot take its place (a folder of its name): the two before it,
      // which could, go back.
      {"a target that cannot be replaced",
       [](const fs::path& f) { return write_set_files(f, "c"), true; }, false, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kestrine::testing::ScratchFolder scratch;
    std::ofstream(scratch / "a") << "older a";
    std::ofstream(scratch / "b") << "older b";
    fs::create_directory(scratch / "c");
    const std::map<std::string, std::string> older = folder_contents(scratch.path());
    {
      ReplacingFileSet set;
      const bool commit = c.write(scratch.path());
      // Until the set's commit every target is as it was.
      EXPECT_EQ(kestrine::testing::file_bytes(scratch / "a"), "older a");
      if (commit) {
        EXPECT_EQ(set.commit(), c.committed);
        EXPECT_EQ(set.failed_target(), *c.failed ? scratch / c.failed : fs::path()) << c.failed;
      }
    }
    if (c.committed) {
      EXPECT_EQ(folder_contents(scratch.path()),
                (std::map<std::string, std::string>{
                    {"a", "new a"}, {"b", "new b"}, {"c", "<folder>"}, {"n", "new n"}}));
    } else {
      EXPECT_EQ(folder_contents(scratch.path()), older);
    }
  }
}

// A set opened inside another hands its files to the outer one, which puts them in place.
TEST(ReplaceFileSet, AnInnerSetHandsItsFilesToTheOuterOne) {
  const kestrine::testing::ScratchFolder scratch;
  for (const bool outer_commits : {false, true}) {
    SCOPED_TRACE(outer_commits);
    {
      kestrine::base::ReplacingFileSet outer;
      {
        kestrine::base::ReplacingFileSet inner;
        kestrine::base::ReplacingFile f(scratch / "inner");
        ASSERT_TRUE(f.write("x"));
        // Closed whole, and left to the set.
        const kestrine::base::ReplacingFile::Committed committed = f.commit();
        ASSERT_TRUE(committed.closed_whole);
        EXPECT_FALSE(committed.in_place);
        ASSERT_TRUE(inner.commit());
      }
      EXPECT_FALSE(fs::exists(scratch / "inner"));
      if (outer_commits) {
        EXPECT_TRUE(outer.commit());
      }
    }
    EXPECT_EQ(fs::exists(scratch / "inner"), outer_commits);
  }
  // No set open any more: a file takes its place on its own commit.
  kestrine::base::ReplacingFile alone(scratch / "alone");
  ASSERT_TRUE(alone.write("y"));
  EXPECT_TRUE(alone.commit().in_place);
  EXPECT_EQ(kestrine::testing::file_bytes(scratch / "alone"), "y");
}

// A full disk: the files written before the one the disk refused go with it, and the
// older files stay whole.
TEST(ReplaceFileSet, AFullDiskLeavesEveryOlderFileWhole) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  for (const char* name : {"one", "two"}) std::ofstream(disk / name) << "older " << name;
  const std::map<std::string, std::string> older = folder_contents(disk.path());
  ASSERT_TRUE(disk.fill(8 << 10));
  {
    kestrine::base::ReplacingFileSet set;
    const std::string page(4096, 'p');
    for (const char* name : {"one", "two"}) {
      kestrine::base::ReplacingFile f(disk / name);
      for (int k = 0; k < 4 && f.write(page); ++k) {
      }
      f.commit();
    }
    EXPECT_FALSE(set.commit());
    EXPECT_EQ(set.error(), std::errc::no_space_on_device);
  }
  EXPECT_EQ(folder_contents(disk.path()), older);
  disk.unfill();
}

}  // namespace
