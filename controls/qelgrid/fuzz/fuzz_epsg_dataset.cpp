// Any EPSG dataset through "Load EPS Database": the input is SQL text run statement by
// statement (one that fails is passed over) into a new SQLite file, as a converted
// dataset is made, which the command then imports and writes out as the definitions
// file; a definitions file written so must read back (one that does not is reported as
// a finding).
// The SQL may only make and fill tables of that file: anything else (ATTACH, PRAGMA,
// other files) is refused by the engine's authoriser.
#include "projection_fuzz.h"

#include "qelgrid/projections/epsg_dataset/epsg_dataset_import.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int only_tables(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

void write_dataset(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_set_authorizer(db, only_tables, nullptr);
  // Statements end at a ";" that completes one; each runs on its own.
  std::string statement;
  for (char c : sql) {
    statement += c;
    if (c != ';' || !sqlite3_complete(statement.c_str())) continue;
    sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr);
    statement.clear();
  }
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace p = qelgrid::projections;
  qelgrid::fuzz::start_input();
  const std::string dataset = (qelgrid::fuzz::program_data_folder() / "dataset.mdb").string();
  write_dataset(dataset, std::string(reinterpret_cast<const char*>(data), size));
  kestrine::fuzz::chosen_file_dialogs().chosen = dataset;
  const p::EpsgDatasetLoad load =
      p::load_epsg_dataset(qelgrid::fuzz::program_data_folder(), qelgrid::fuzz::user_data_folder());
  if (load.status != 0 || load.definitions_file.empty()) return 0;
  p::EpsgDefinitionTables again;
  int32_t status = 0;
  p::read_epsg_definitions(again, load.definitions_file, status);
  if (status != 0) {
    std::fprintf(stderr, "the definitions file written from the dataset does not read back\n");
    std::abort();
  }
  return 0;
}
