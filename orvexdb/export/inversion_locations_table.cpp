#include "export/inversion_locations_table.h"

#include "base/text.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "debuglog/ignore_failure.h"

#include <exception>
#include <string>

namespace orvex::output {

namespace {

constexpr std::string_view kLocationColumns =
    " (ID COUNTER,TxLine TEXT(32),RxLine TEXT(32),Tx2Line TEXT(32),Rx2Line TEXT(32),"
    "DownholeDataType LONG,C1 DOUBLE,C2 DOUBLE,P1 DOUBLE,P2 DOUBLE,C1X DOUBLE,C1Y DOUBLE,"
    "C1Z DOUBLE,C2X DOUBLE,C2Y DOUBLE,C2Z DOUBLE,P1X DOUBLE,P1Y DOUBLE,P1Z DOUBLE,P2X DOUBLE,"
    "P2Y DOUBLE,P2Z DOUBLE)";

constexpr std::string_view kRemakeWhy =
    "an inversion location table that existed is made again; a caller that cannot use it "
    "fails there";

}  // namespace

void store_kept_rows_unreported(kestrine::dao::RowInsert& rows) noexcept {
  constexpr std::string_view why = "the locations added before a failure are stored at its end";
  try {
    rows.flush();
  } catch (const std::exception& e) {
    kestrine::debuglog::note_ignored_failure(why, e.what());
  } catch (...) {
    kestrine::debuglog::note_ignored_failure(why, "");
  }
}

void create_inversion_locations_table(std::string_view table_name) {
  kestrine::dao::Database& database = db::survey_database().database;
  const std::string name(kestrine::base::trim_blanks(table_name));
  const std::string create =
      "CREATE TABLE " + db::bracketed_name(name) + std::string(kLocationColumns);

  if (!db::has_table(database, name)) {
    db::execute_kept(database, create);
    return;
  }
  kestrine::debuglog::ignore_failure(
      kRemakeWhy, [&] { db::execute_kept(database, "DROP TABLE " + db::bracketed_name(name)); });
  kestrine::debuglog::ignore_failure(kRemakeWhy, [&] { database.GetTableDefs().Refresh(); });
  kestrine::debuglog::ignore_failure(kRemakeWhy, [&] { db::execute_kept(database, create); });
}

InversionLocationRows::InversionLocationRows(std::string_view table_name)
    : rows_(db::survey_database().database, kestrine::base::trim_blanks(table_name),
            {"TxLine", "RxLine", "Tx2Line", "Rx2Line", "DownholeDataType",
             "C1",     "C2",     "P1",      "P2",      "C1X",
             "C1Y",    "C1Z",    "C2X",     "C2Y",     "C2Z",
             "P1X",    "P1Y",    "P1Z",     "P2X",     "P2Y",
             "P2Z"},
            kLocationRowsAtOnce) {}

InversionLocationRows::~InversionLocationRows() { store_kept_rows_unreported(rows_); }

void InversionLocationRows::add(const InversionLocationRow& row) {
  using kestrine::base::trim_blanks;
  rows_.set(0, trim_blanks(row.tx_line));
  rows_.set(1, trim_blanks(row.rx_line));
  rows_.set(2, trim_blanks(row.tx2_line));
  rows_.set(3, trim_blanks(row.rx2_line));
  rows_.set(4, kestrine::dao::Value(row.downhole_data_type));
  int k = 5;
  for (const double station : row.stations) rows_.set(k++, station);
  for (const auto& position : row.positions)
    for (const double v : position) rows_.set(k++, v);
  rows_.add();
}

}  // namespace orvex::output
