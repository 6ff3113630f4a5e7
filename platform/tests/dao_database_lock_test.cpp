// One program writes a database at a time: another program's hold is refused and named,
// a killed holder blocks nothing, and no close of another descriptor drops the hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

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

// A symbolic link and a hard link reach the file itself: a writer by any name shuts out
// a writer by every other, and is named to it.
TEST_F(DaoDatabaseLock, EveryNameOfTheFileMeetsTheSameHold) {
  db_.Close();
  const fs::path link = dir_ / "link.mdb";
  const fs::path hard = dir_ / "hard.mdb";
  fs::create_symlink(path_, link);
  fs::create_hard_link(path_, hard);
  for (const fs::path& held_name : {path_, link, hard}) {
    SCOPED_TRACE(held_name);
    LiveChild holder([&] {
      static DatabaseLock held;
      held = DatabaseLock::for_writing(held_name);
    });
    ASSERT_TRUE(holder.worked());
    for (const fs::path& name : {path_, link, hard}) {
      SCOPED_TRACE(name);
      try {
        DatabaseLock::for_writing(name);
        FAIL() << "a second writer was let in";
      } catch (const DatabaseInUse& e) {
        EXPECT_EQ(e.holder().pid, holder.pid());
        EXPECT_NE(e.description().find("'" + name.string() + "' is open in another program"),
                  std::string::npos)
            << e.description();
      }
      DatabaseLock reader = DatabaseLock::for_reading(name);
      EXPECT_TRUE(reader.holds());
      EXPECT_FALSE(reader.alone());
    }
    ASSERT_TRUE(holder.kill());
    EXPECT_EQ(child_write_hold(hard), 0);
  }
}

// The hold goes with the file that takes the database's place, and to a file made after
// it was taken, so that a program that comes afterwards meets it there.
TEST_F(DaoDatabaseLock, AReplacedOrNewFileIsHeldInItsPlace) {
  db_.Close();
  const fs::path replacement = dir_ / "replacement.mdb";
  fs::copy_file(path_, replacement);
  const fs::path hard = dir_ / "hard.mdb";
  DatabaseLock writer = DatabaseLock::for_writing(path_);
  EXPECT_TRUE(writer.replace_alone(replacement, [&] { fs::rename(replacement, path_); }));
  // A hard link made afterwards reaches the new file only through its lock.
  fs::create_hard_link(path_, hard);
  EXPECT_EQ(child_write_hold(path_), 1);
  EXPECT_EQ(child_write_hold(hard), 1);
  EXPECT_TRUE(writer.alone());
  writer.release();
  EXPECT_EQ(child_write_hold(hard), 0);

  const fs::path made = dir_ / "made.mdb";
  DatabaseLock before_made = DatabaseLock::for_writing(made);
  Database database = Database::Create(made);
  database.Hold(std::move(before_made));
  fs::create_hard_link(made, dir_ / "made-hard.mdb");
  EXPECT_EQ(child_write_hold(dir_ / "made-hard.mdb"), 1);
  database.Close();
  EXPECT_EQ(child_write_hold(dir_ / "made-hard.mdb"), 0);
}

// A lock file that cannot be made stops a writer, naming it; a reader holds the file
// alone.
TEST_F(DaoDatabaseLock, ALockFileThatCannotBeMadeStopsOnlyAWriter) {
  db_.Close();
  const fs::path lock = DatabaseLock::lock_file(path_);
  const std::function<void()> obstacles[] = {
      [&] { fs::create_directory(lock); },
      [&] { fs::create_symlink(dir_ / "gone" / "survey.mdb.lock", lock); },
  };
  for (const auto& make_obstacle : obstacles) {
    make_obstacle();
    try {
      DatabaseLock::for_writing(path_);
      FAIL() << "written without a lock file";
    } catch (const kestrine::dao::LockFileUnusable& e) {
      EXPECT_EQ(e.lock_file(), lock);
      EXPECT_FALSE(e.cause().empty());
      EXPECT_NE(e.description().find("'" + lock.string() + "' cannot be made: " + e.cause()),
                std::string::npos)
          << e.description();
    }
    DatabaseLock reader = DatabaseLock::for_reading(path_);
    EXPECT_TRUE(reader.holds());
    EXPECT_TRUE(reader.alone());
    reader.release();
    fs::remove(lock);
    EXPECT_FALSE(fs::exists(fs::symlink_status(lock)));
  }
}

// Another user's lock file left in a shared folder (sticky: only its owner may remove
// it), met by an ordinary user: a writer is stopped, naming it; a reader holds the file.
TEST_F(DaoDatabaseLock, AnotherUsersLockFileInASharedFolderStopsOnlyAWriter) {
  db_.Close();
  if (geteuid() != 0) GTEST_SKIP() << "two users are needed, and only root can act as another";
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const fs::path file = shared / "survey.mdb";
  fs::copy_file(path_, file);
  const fs::path lock = DatabaseLock::lock_file(file);
  std::ofstream(lock) << "4000000 far-host Orvexdb\n";
  constexpr uid_t kNobody = 65534;
  constexpr uid_t kOther = 65533;
  ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(lock.c_str(), kOther, kOther), 0);
  ASSERT_EQ(chmod(lock.c_str(), 0644), 0);
  EXPECT_EQ(child_exit_status([&] {
              if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
              try {
                DatabaseLock::for_writing(file);
                _exit(3);
              } catch (const kestrine::dao::LockFileUnusable& e) {
                if (e.lock_file() != lock || e.cause() != "Permission denied") _exit(4);
              }
              if (!DatabaseLock::for_reading(file).holds()) _exit(5);
            }),
            0);
  EXPECT_TRUE(fs::exists(lock));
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
