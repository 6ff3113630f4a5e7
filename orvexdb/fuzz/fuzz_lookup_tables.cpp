// Any file as a 3-D station lookup table through the inversion data menu's "UBC 3D lookup
// table" (first byte even) or "ResInv 3d 3D lookup table" entry: the file chosen in the
// open dialog, the locations table made afresh, the records loaded in one transaction.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "mainwin/import_menu/lookup_table_load.h"

#include "dao/dao.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  // Each input starts without the tables, so that one input's rows never meet the next.
  kestrine::dao::Database& db = orvex::db::survey_database().database;
  for (const char* table : {"UBC3D Locations Table", "RESINV3D Locations Table"})
    if (orvex::db::has_table(db, table)) db.Execute(std::string("DROP TABLE [") + table + "]");
  kestrine::fuzz::chosen_file_dialogs().chosen =
      orvex::fuzz::write_input("lookup.dat", c.data, c.size);
  orvex::mainwin::load_lookup_table((c.pick & 1) ? 10 : 9);
  return 0;
}
