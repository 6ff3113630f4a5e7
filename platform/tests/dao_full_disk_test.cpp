// A full disk: a create that cannot finish closes its connection and leaves no file,
// and a write that finds no room says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "dao/dao.h"
#include "dao_test_support.h"
#include "support/small_disk.h"

namespace {

using dao_test::error_number;
using kestrine::dao::Database;
using kestrine::dao::Value;
namespace fs = std::filesystem;

// Open descriptors of the process: a connection left open keeps its file's.
int open_descriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != ".filler") names.push_back(e.path().filename().string());
  return names;
}

// A file of one table whose one row must outlive whatever a full disk refuses.
Database file_with_a_kept_row(const fs::path& file) {
  Database d = Database::Create(file);
  d.Execute("CREATE TABLE [T] (A LONG, B MEMO)");
  d.Execute("INSERT INTO [T] (A, B) VALUES (1, 'kept')");
  return d;
}

TEST(DaoFullDisk, ACreateThatCannotFinishClosesItsConnectionAndLeavesNoFile) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  ASSERT_TRUE(disk.fill());
  const fs::path file = disk / "survey.mdb";
  const int before = open_descriptors();
  EXPECT_EQ(error_number([&] { Database::Create(file); }), kestrine::dao::err::DiskFull);
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{});
  // With room again the same name can be created.
  disk.unfill();
  Database d = Database::Create(file);
  d.Execute("CREATE TABLE [T] (A LONG)");
  d.Close();
  EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{"survey.mdb"});
}

TEST(DaoFullDisk, AWriteWithoutRoomSaysTheDiskIsFullAndKeepsWhatWasStored) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const fs::path file = disk / "survey.mdb";
  Database d = file_with_a_kept_row(file);
  ASSERT_TRUE(disk.fill());
  std::string description;
  try {
    for (int i = 0; i < 100; ++i)
      d.Execute("INSERT INTO [T] (A, B) VALUES (?, ?)",
                {Value(i + 100), Value(std::string(20000, 'x'))});
  } catch (const kestrine::dao::Error& e) {
    EXPECT_EQ(e.number(), kestrine::dao::err::DiskFull);
    description = e.description();
  }
  EXPECT_EQ(description, "Not enough space on disk.");
  d.Close();
  disk.unfill();
  Database again = Database::Open(file);
  EXPECT_EQ(dao_test::flat(again, "SELECT B FROM [T] WHERE A = 1"), "kept");
}

TEST(DaoFullDisk, AClosingBatchWithoutRoomIsReportedOnceTheFileIsClosed) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const fs::path file = disk / "survey.mdb";
  Database d = file_with_a_kept_row(file);
  kestrine::dao::Recordset rs = d.OpenRecordset("T");
  kestrine::dao::BulkWrite scope(d);
  ASSERT_TRUE(disk.fill());
  for (int i = 0; i < 20; ++i) {
    rs.AddNew();
    rs.Fields("A") = Value(i + 100);
    rs.Fields("B") = Value(std::string(2000, 'x'));
    rs.Update();
  }
  // The batch's rows cannot be committed: the close says so, and is done all the same.
  EXPECT_EQ(error_number([&] { d.Close(); }), kestrine::dao::err::DiskFull);
  EXPECT_FALSE(d.IsOpen());
  EXPECT_EQ(error_number([&] { d.Close(); }), 0);
  disk.unfill();
  Database again = Database::Open(file);
  EXPECT_EQ(dao_test::flat(again, "SELECT B FROM [T] WHERE A = 1"), "kept");
  EXPECT_EQ(dao_test::flat(again, "SELECT COUNT(*) FROM [T] WHERE A >= 100"), "0");
}

}  // namespace
