#include "epsg_dataset_fixture.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qelgrid::testing {

std::string qelgrid_test_data_text(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(QELGRID_TEST_DATA_DIR) / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + path.string());
  std::ostringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

void write_sqlite_dataset(const std::filesystem::path& path, const std::vector<std::string>& sql) {
  sqlite3* raw = nullptr;
  if (sqlite3_open(path.c_str(), &raw) != SQLITE_OK) {
    sqlite3_close(raw);
    throw std::runtime_error("cannot make " + path.string());
  }
  for (const std::string& statement : sql) {
    char* message = nullptr;
    if (sqlite3_exec(raw, statement.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : "unknown failure";
      sqlite3_free(message);
      sqlite3_close(raw);
      throw std::runtime_error(text + " in: " + statement.substr(0, 200));
    }
  }
  sqlite3_close(raw);
}

void write_small_epsg_dataset(const std::filesystem::path& path,
                              const std::vector<std::string>& changes) {
  std::vector<std::string> sql{qelgrid_test_data_text("epsg_dataset_small.sql")};
  sql.insert(sql.end(), changes.begin(), changes.end());
  write_sqlite_dataset(path, sql);
}

}  // namespace qelgrid::testing
