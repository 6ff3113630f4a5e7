// One program writes a database at a time: another program's hold is refused and named,
// a killed holder blocks nothing, and no close of another descriptor drops the hold.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "base/temp_names.h"
#include "dao/dao.h"
#include "dao_test_support.h"
#include "support/killed_child.h"

namespace {

using kestrine::dao::Database;
using kestrine::dao::DatabaseInUse;
using kestrine::dao::DatabaseLock;
using kestrine::testing::child_exit_status;
using kestrine::testing::LiveChild;
namespace fs = std::filesystem;

using DaoDatabaseLock = dao_test::SurveyFixture;

// Exit status of a child that tries to take the file for writing: 0 taken, 1 refused.
int child_write_hold(const fs::path& file) {
  return child_exit_status([&] { DatabaseLock::for_writing(file); });
}

TEST_F(DaoDatabaseLock, AnotherProgramsHoldIsRefusedNamedAndGoesWithIt) {
  db_.Close();
  LiveChild holder([&] {
    static DatabaseLock held;  // kept until the child is killed
    held = DatabaseLock::for_writing(path_);
  });
  ASSERT_TRUE(holder.worked());
  try {
    DatabaseLock::for_writing(path_);
    FAIL() << "a second writer was let in";
  } catch (const DatabaseInUse& e) {
    EXPECT_EQ(e.number(), kestrine::dao::err::FileInUse);
    EXPECT_EQ(e.holder().pid, holder.pid());
    EXPECT_EQ(e.holder().host, kestrine::base::host_name());
    EXPECT_FALSE(e.holder().program.empty());
    EXPECT_NE(
        e.description().find("is open in another program (process " + std::to_string(holder.pid())),
        std::string::npos)
        << e.description();
  }
  // A reader may look, but is not alone with the file.
  DatabaseLock reader = DatabaseLock::for_reading(path_);
  EXPECT_TRUE(reader.holds());
  EXPECT_FALSE(reader.alone());
  reader.release();

  // Killed, it holds nothing any more: the lock file it left blocks no one.
  EXPECT_TRUE(holder.kill());
  EXPECT_TRUE(fs::exists(DatabaseLock::lock_file(path_)));
  DatabaseLock writer = DatabaseLock::for_writing(path_);
  EXPECT_TRUE(writer.writes());
  EXPECT_TRUE(writer.alone());
  writer.release();
  EXPECT_FALSE(fs::exists(DatabaseLock::lock_file(path_)));
}

TEST_F(DaoDatabaseLock, HoldsOfOneProgramAreSharedUntilTheLastGoes) {
  DatabaseLock first = DatabaseLock::for_writing(path_);
  DatabaseLock second = DatabaseLock::for_writing(path_);
  DatabaseLock reading = DatabaseLock::for_reading(path_);
  EXPECT_TRUE(first.alone());
  first.release();
  EXPECT_EQ(child_write_hold(path_), 1);
  second.release();
  // A reader left: another program may write now, but this one is not alone with it.
  LiveChild other([&] {
    static DatabaseLock held;
    held = DatabaseLock::for_writing(path_);
  });
  EXPECT_TRUE(other.worked());
  EXPECT_FALSE(reading.alone());
  EXPECT_THROW(DatabaseLock::for_writing(path_), DatabaseInUse);
  other.kill();
  EXPECT_TRUE(reading.alone());
  reading.release();
  EXPECT_FALSE(fs::exists(DatabaseLock::lock_file(path_)));
  EXPECT_EQ(child_write_hold(path_), 0);
}

TEST_F(DaoDatabaseLock, ClosingOtherDescriptorsOfTheFilesKeepsTheHold) {
  DatabaseLock held = DatabaseLock::for_writing(path_);
  // What a file dialog or a copy does: open and close the files beside the database.
  for (const fs::path& p : {DatabaseLock::lock_file(path_), path_}) {
    const int fd = open(p.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << p;
    close(fd);
  }
  std::ifstream(DatabaseLock::lock_file(path_)).get();
  EXPECT_EQ(child_write_hold(path_), 1);
}

TEST_F(DaoDatabaseLock, ADatabaseKeepsItsHoldUntilItCloses) {
  db_.Hold(DatabaseLock::for_writing(path_));
  EXPECT_EQ(child_write_hold(path_), 1);
  db_.Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('held', 1)");
  EXPECT_EQ(child_write_hold(path_), 1);
  db_.Close();
  EXPECT_EQ(child_write_hold(path_), 0);
}

TEST(DaoDatabaseLockNames, SideFilesAreThoseBesideADatabase) {
  const kestrine::testing::ScratchFolder scratch;
  std::ofstream(scratch / "survey.mdb") << "x";
  const struct {
    const char* name;
    bool side;
  } cases[] = {
      {"survey.mdb-wal", true},  {"survey.mdb-shm", true}, {"survey.mdb-journal", true},
      {"survey.mdb.lock", true}, {"survey.mdb", false},    {"other.mdb-wal", false},
      {"notes.lock", false},     {"survey.bak", false},    {"-wal", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DatabaseLock::is_side_file(scratch / c.name), c.side) << c.name;
}

}  // namespace
