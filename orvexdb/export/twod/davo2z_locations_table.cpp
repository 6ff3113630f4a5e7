#include "export/twod/davo2z_locations_table.h"

#include "export/output_numbers.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex::output {

namespace {

using kestrine::dao::Value;

constexpr const char* kCreate =
    "CREATE TABLE [UBC2D Locations Table] (ID COUNTER,TxLine TEXT(32),RxLine TEXT(32),"
    "Tx2Line TEXT(32),Rx2Line TEXT(32),C1 DOUBLE,C2 DOUBLE,P1 DOUBLE,P2 DOUBLE,C1X DOUBLE,"
    "C1Y DOUBLE,C1Z DOUBLE,C2X DOUBLE,C2Y DOUBLE,C2Z DOUBLE,P1X DOUBLE,P1Y DOUBLE,P1Z DOUBLE,"
    "P2X DOUBLE,P2Y DOUBLE,P2Z DOUBLE)";
constexpr const char* kOpen =
    "SELECT * FROM [UBC2D Locations Table] ORDER BY C1X, C1Y, C2X, C2Y, P1X, P1Y, P2X,P2Y";
constexpr const char* kSameDatum =
    "TxLine = ? AND RxLine = ? AND C1 = ? AND C2 = ? AND P1 = ? AND P2 = ?";

// A station as the files write it: two decimals.
Value written_station(double station) {
  const std::string text = number_text(station, "0.00");
  const std::optional<double> value = kestrine::base::read_plain_number(text);
  return Value(value ? *value : station);
}

}  // namespace

Ubc2dLocations::Ubc2dLocations() {
  kestrine::dao::Database& db = db::survey_database().database;
  if (db::table_exists(db, "UBC2D Locations Table") == 0) db::execute_kept(db, kCreate);
  rows_ = db::open_kept(db, kOpen);
}

void Ubc2dLocations::note(const OutputReadingRecord& r) {
  const std::string tx(kestrine::base::trim_blanks(r.TxLine));
  const std::string rx(kestrine::base::trim_blanks(r.RxLine));
  rows_.FindFirst(kSameDatum, {Value(tx), Value(rx), written_station(r.C1), written_station(r.C2),
                               written_station(r.P1), written_station(r.P2)});
  if (!rows_.NoMatch()) return;
  rows_.AddNew();
  rows_.Fields("TxLine") = Value(tx);
  rows_.Fields("Tx2Line") = Value(tx);
  rows_.Fields("RxLine") = Value(rx);
  rows_.Fields("Rx2Line") = Value(rx);
  const struct {
    const char* name;
    double value;
  } columns[] = {{"C1", r.C1},   {"C2", r.C2},   {"P1", r.P1},   {"P2", r.P2},
                 {"C1X", r.C1X}, {"C1Y", r.C1Y}, {"C1Z", r.C1Z}, {"C2X", r.C2X},
                 {"C2Y", r.C2Y}, {"C2Z", r.C2Z}, {"P1X", r.P1X}, {"P1Y", r.P1Y},
                 {"P1Z", r.P1Z}, {"P2X", r.P2X}, {"P2Y", r.P2Y}, {"P2Z", r.P2Z}};
  for (const auto& c : columns) rows_.Fields(c.name) = Value(c.value);
  rows_.Update();
}

}  // namespace orvex::output
