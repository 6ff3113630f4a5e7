// The engine's check of a whole file: sound files pass, a damaged page is found, and the
// check writes nothing.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(DaoCheckFile, ASoundFilePassesAndADamagedPageIsFoundWithoutAWrite) {
  kestrine::testing::ScratchFolder dir;
  const fs::path file = dir / "survey.mdb";
  {
    Database d = Database::Create(file);
    d.Execute("CREATE TABLE [Readings] (ID LONG, Note TEXT(255))");
    for (int i = 0; i < 40; ++i)
      d.Execute("INSERT INTO [Readings] (ID, Note) VALUES (?, ?)",
                {Value(i), Value(std::string(100, 'n'))});
  }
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

}  // namespace
