#include "export/twod/ubc2d/davo2z_locations_table.h"

#include "export/output_numbers.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

namespace {

using kestrine::dao::Value;

constexpr const char* kCreate =
    "CREATE TABLE [UBC2D Locations Table] (ID COUNTER,TxLine TEXT(32),RxLine TEXT(32),"
    "Tx2Line TEXT(32),Rx2Line TEXT(32),C1 DOUBLE,C2 DOUBLE,P1 DOUBLE,P2 DOUBLE,C1X DOUBLE,"
    "C1Y DOUBLE,C1Z DOUBLE,C2X DOUBLE,C2Y DOUBLE,C2Z DOUBLE,P1X DOUBLE,P1Y DOUBLE,P1Z DOUBLE,"
    "P2X DOUBLE,P2Y DOUBLE,P2Z DOUBLE)";
// The fields a row is given, in the order note() gives them.
const std::initializer_list<std::string_view> kColumns = {
    "TxLine", "Tx2Line", "RxLine", "Rx2Line", "C1",  "C2",  "P1",  "P2",  "C1X", "C1Y",
    "C1Z",    "C2X",     "C2Y",    "C2Z",     "P1X", "P1Y", "P1Z", "P2X", "P2Y", "P2Z"};
// A station as the files write it: two decimals.
double written_station(double station) {
  const std::string text = number_text(station, "0.00");
  const std::optional<double> value = kestrine::base::read_plain_number(text);
  return value ? *value : station;
}

}  // namespace

Ubc2dLocations::Ubc2dLocations() : batches_(db::survey_database().database) {
  kestrine::dao::Database& db = db::survey_database().database;
  if (db::table_exists(db, "UBC2D Locations Table") == 0) db::execute_kept(db, kCreate);
  kestrine::dao::Recordset held =
      db::open_kept(db, "SELECT TxLine, RxLine, C1, C2, P1, P2 FROM [UBC2D Locations Table]");
  for (; !held.IsEOF(); held.MoveNext()) {
    std::array<Value, 6> v;
    for (int i = 0; i < 6; ++i) v[static_cast<std::size_t>(i)] = held.Fields(i).value();
    // A Null equals nothing.
    if (std::any_of(v.begin(), v.end(), [](const Value& x) { return x.is_null(); })) continue;
    if (const std::optional<Datum> d =
            datum_of(v[0].as_text(), v[1].as_text(),
                     {v[2].as_double(), v[3].as_double(), v[4].as_double(), v[5].as_double()}))
      held_.insert(*d);
  }
}

std::optional<Ubc2dLocations::Datum> Ubc2dLocations::datum_of(
    const std::string& tx, const std::string& rx, const std::array<double, 4>& stations) {
  return datum_of_keys(kestrine::base::ascii_lower(tx), kestrine::base::ascii_lower(rx), stations);
}

std::optional<Ubc2dLocations::Datum> Ubc2dLocations::datum_of_keys(
    const std::string& tx_key, const std::string& rx_key, const std::array<double, 4>& stations) {
  Datum d{tx_key, rx_key, stations};
  for (double& s : d.stations) {
    if (std::isnan(s)) return std::nullopt;
    if (s == 0) s = 0;
  }
  return d;
}

std::size_t Ubc2dLocations::DatumHash::operator()(const Datum& d) const {
  std::size_t h = std::hash<std::string>{}(d.tx) ^ (std::hash<std::string>{}(d.rx) << 1);
  for (const double s : d.stations)
    h = h * 1099511628211ULL ^ std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(s));
  return h;
}

double Ubc2dLocations::written(double station) {
  // A line's readings share a few hundred stations: each is formatted once.
  const auto [at, added] = written_.try_emplace(std::bit_cast<std::uint64_t>(station), 0.0);
  if (added) at->second = written_station(station);
  return at->second;
}

const Ubc2dLocations::LineTexts& Ubc2dLocations::line_texts(const OutputReadingRecord& r) {
  if (!lines_ || lines_->tx_as_held != r.TxLine || lines_->rx_as_held != r.RxLine) {
    LineTexts t;
    t.tx_as_held = r.TxLine;
    t.rx_as_held = r.RxLine;
    t.tx = std::string(kestrine::base::trim_blanks(r.TxLine));
    t.rx = std::string(kestrine::base::trim_blanks(r.RxLine));
    t.tx_key = kestrine::base::ascii_lower(t.tx);
    t.rx_key = kestrine::base::ascii_lower(t.rx);
    lines_ = std::move(t);
  }
  return *lines_;
}

void Ubc2dLocations::note(const OutputReadingRecord& r) {
  const LineTexts& lines = line_texts(r);
  const std::string& tx = lines.tx;
  const std::string& rx = lines.rx;
  const std::optional<Datum> wanted = datum_of_keys(
      lines.tx_key, lines.rx_key, {written(r.C1), written(r.C2), written(r.P1), written(r.P2)});
  if (wanted && held_.contains(*wanted)) return;
  if (!rows_) rows_.emplace(db::survey_database().database, "UBC2D Locations Table", kColumns);
  const double values[] = {r.C1,  r.C2,  r.P1,  r.P2,  r.C1X, r.C1Y, r.C1Z, r.C2X,
                           r.C2Y, r.C2Z, r.P1X, r.P1Y, r.P1Z, r.P2X, r.P2Y, r.P2Z};
  for (int i = 0; i < 4; ++i) rows_->set(i, std::string_view(i < 2 ? tx : rx));
  for (std::size_t i = 0; i < std::size(values); ++i)
    rows_->set(static_cast<int>(i) + 4, values[i]);
  rows_->insert();
  // The row holds the stations as they are, not as written.
  if (const std::optional<Datum> stored =
          datum_of_keys(lines.tx_key, lines.rx_key, {r.C1, r.C2, r.P1, r.P2}))
    held_.insert(*stored);
}

}  // namespace orvex::output
