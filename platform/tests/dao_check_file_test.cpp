// The engine's check of a whole file: sound files pass, a damaged page is found, and the
// check writes nothing.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dao/dao.h"
#include "dao_test_support.h"
#include "support/file_bytes.h"

namespace {

using kestrine::dao::Database;
using kestrine::dao::Value;
namespace fs = std::filesystem;

// Where the root page of a table starts in the file.
std::uintmax_t root_page_offset(const fs::path& file, const char* table) {
  sqlite3* db = nullptr;
  std::uintmax_t offset = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    const std::string sql =
        std::string(
            "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
            "WHERE name = '") +
        table + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      offset = static_cast<std::uintmax_t>(sqlite3_column_int64(s, 0) - 1) *
               static_cast<std::uintmax_t>(sqlite3_column_int64(s, 1));
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  return offset;
}

// A file of forty readings, the first `deleted` of them deleted.
void make_readings(const fs::path& file, int deleted = 0) {
  Database d = Database::Create(file);
  d.Execute("CREATE TABLE [Readings] (ID LONG, Note TEXT(255))");
  for (int i = 0; i < 40; ++i)
    d.Execute("INSERT INTO [Readings] (ID, Note) VALUES (?, ?)",
              {Value(i), Value(std::string(100, 'n'))});
  if (deleted > 0) d.Execute("DELETE FROM [Readings] WHERE ID < ?", {Value(deleted)});
}

TEST(DaoCheckFile, ASoundFilePassesAndADamagedPageIsFoundWithoutAWrite) {
  kestrine::testing::ScratchFolder dir;
  const fs::path file = dir / "survey.mdb";
  make_readings(file);
  EXPECT_EQ(Database::CheckFile(file), std::vector<std::string>{});

  // The cell pointers of the table's page, inverted: the rows cannot be found.
  const std::uintmax_t page = root_page_offset(file, "Readings");
  ASSERT_GT(page, 0u);
  ASSERT_TRUE(kestrine::testing::flip_bytes(file, page + 8, 24));
  const std::string damaged = kestrine::testing::file_bytes(file);
  const std::vector<std::string> problems = Database::CheckFile(file);
  EXPECT_FALSE(problems.empty());
  EXPECT_LE(problems.size(), 20u);
  EXPECT_TRUE(kestrine::testing::file_bytes(file) == damaged);
  EXPECT_FALSE(fs::exists(file.string() + "-wal"));

  EXPECT_EQ(dao_test::error_number([&] { Database::CheckFile(dir / "missing.mdb"); }),
            kestrine::dao::err::FileNotFound);
}

// The check on a thread of its own answers as the check itself, finding or error, while
// the file is compacted as it stands meanwhile; neither writes to it.
TEST(DaoCheckFile, TheBackgroundCheckAnswersAsTheCheckWhileTheFileIsCompacted) {
  kestrine::testing::ScratchFolder dir;
  const fs::path sound = dir / "sound.mdb";
  // Rows numbered from 21: a compaction that numbered them afresh would show.
  make_readings(sound, 20);
  const fs::path damaged = dir / "damaged.mdb";
  fs::copy_file(sound, damaged);
  ASSERT_TRUE(
      kestrine::testing::flip_bytes(damaged, root_page_offset(damaged, "Readings") + 8, 24));
  const fs::path not_a_survey = dir / "notes.mdb";
  std::ofstream(not_a_survey, std::ios::binary) << std::string(4096, 'n');
  struct Case {
    const char* name;
    fs::path file;
    int error;  // 0: the check runs
  };
  const Case cases[] = {
      {"sound", sound, 0},
      {"damaged", damaged, 0},
      {"missing", dir / "missing.mdb", kestrine::dao::err::FileNotFound},
      {"not a database", not_a_survey, kestrine::dao::err::UnrecognisedFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    const std::string before = fs::exists(c.file, ec) ? kestrine::testing::file_bytes(c.file) : "";
    auto background = Database::CheckFileInBackground(c.file);
    if (c.error != 0) {
      // The same error, in the same words.
      const auto said = [](const std::function<void()>& check) {
        try {
          check();
        } catch (const kestrine::dao::Error& e) {
          return std::to_string(e.number()) + " " + e.what();
        }
        return std::string("no error");
      };
      const std::string background_said = said([&] { background.get(); });
      EXPECT_EQ(background_said.rfind(std::to_string(c.error) + " ", 0), 0u) << background_said;
      EXPECT_EQ(background_said, said([&] { Database::CheckFile(c.file); }));
      continue;
    }
    // A compaction of the file as it stands while the check runs: both read it,
    // neither waits.
    const fs::path compacted = dir / (c.file.stem().string() + ".compacted");
    if (c.file == sound) Database::CompactDatabase(c.file, compacted, true);
    const std::vector<std::string> found = background.get();
    EXPECT_EQ(found, Database::CheckFile(c.file));
    EXPECT_EQ(found.empty(), c.file == sound);
    EXPECT_TRUE(kestrine::testing::file_bytes(c.file) == before);
    EXPECT_FALSE(fs::exists(c.file.string() + "-wal"));
    if (c.file == sound) {
      // The same compacted file, byte for byte (the rows keep their numbers), as the
      // compaction that takes the journal's rows in first.
      const fs::path written = dir / "sound.written";
      Database::CompactDatabase(sound, written);
      EXPECT_TRUE(kestrine::testing::file_bytes(compacted) ==
                  kestrine::testing::file_bytes(written));
    }
  }
}

}  // namespace
