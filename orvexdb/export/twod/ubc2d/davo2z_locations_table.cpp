#include "export/twod/ubc2d/davo2z_locations_table.h"

#include "export/inversion_locations_table.h"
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
            datum_of(pair_number(kestrine::base::ascii_lower(v[0].as_text()),
                                 kestrine::base::ascii_lower(v[1].as_text())),
                     {v[2].as_double(), v[3].as_double(), v[4].as_double(), v[5].as_double()}))
      held_.insert(*d);
  }
}

Ubc2dLocations::~Ubc2dLocations() {
  if (rows_) store_kept_rows_unreported(*rows_);
}

std::uint32_t Ubc2dLocations::pair_number(const std::string& tx_key, const std::string& rx_key) {
  return pairs_.try_emplace({tx_key, rx_key}, static_cast<std::uint32_t>(pairs_.size()))
      .first->second;
}

std::optional<Ubc2dLocations::Datum> Ubc2dLocations::datum_of(
    std::uint32_t pair, const std::array<double, 4>& stations) {
  Datum d{pair, stations};
  for (double& s : d.stations) {
    if (std::isnan(s)) return std::nullopt;
    if (s == 0) s = 0;
  }
  return d;
}

std::size_t Ubc2dLocations::HeldData::slot_of(const Datum& d) const {
  // The pair and the stations' bits, mixed so that near stations fall far apart.
  std::uint64_t h = d.pair;
  for (const double s : d.stations) {
    h = (h ^ std::bit_cast<std::uint64_t>(s)) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(h) & mask;
  while (taken_[i] && !(slots_[i] == d)) i = (i + 1) & mask;
  return i;
}

bool Ubc2dLocations::HeldData::contains(const Datum& d) const {
  return count_ > 0 && taken_[slot_of(d)];
}

void Ubc2dLocations::HeldData::insert(const Datum& d) {
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<Datum> held;
    held.reserve(count_);
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (taken_[i]) held.push_back(slots_[i]);
    const std::size_t size = std::max<std::size_t>(64, 2 * slots_.size());
    slots_.assign(size, Datum{});
    taken_.assign(size, 0);
    count_ = 0;
    for (const Datum& h : held) insert(h);
  }
  const std::size_t i = slot_of(d);
  if (taken_[i]) return;
  taken_[i] = 1;
  slots_[i] = d;
  ++count_;
}

double Ubc2dLocations::written(double station) {
  // A line's readings share a few hundred stations: each is formatted once.
  const auto [at, added] = written_.try_emplace(std::bit_cast<std::uint64_t>(station), 0.0);
  if (added) at->second = written_station(station);
  return at->second;
}

Ubc2dLocations::LineTexts& Ubc2dLocations::line_texts(const OutputReadingRecord& r,
                                                      std::optional<LineTexts>& kept) {
  if (!kept || kept->tx_as_held != r.TxLine || kept->rx_as_held != r.RxLine) {
    LineTexts t;
    t.tx_as_held = r.TxLine;
    t.rx_as_held = r.RxLine;
    t.tx = std::string(kestrine::base::trim_blanks(r.TxLine));
    t.rx = std::string(kestrine::base::trim_blanks(r.RxLine));
    kept = std::move(t);
  }
  return *kept;
}

bool Ubc2dLocations::take(const OutputReadingRecord& r) {
  LineTexts& lines = line_texts(r, lines_);
  if (!lines.pair)
    lines.pair =
        pair_number(kestrine::base::ascii_lower(lines.tx), kestrine::base::ascii_lower(lines.rx));
  const std::uint32_t pair = *lines.pair;
  const std::optional<Datum> wanted =
      datum_of(pair, {written(r.C1), written(r.C2), written(r.P1), written(r.P2)});
  if (wanted && held_.contains(*wanted)) return false;
  // The row holds the stations as they are, not as written.
  if (const std::optional<Datum> stored = datum_of(pair, {r.C1, r.C2, r.P1, r.P2}))
    held_.insert(*stored);
  return true;
}

void Ubc2dLocations::add_row(const OutputReadingRecord& r) {
  const LineTexts& lines = line_texts(r, row_lines_);
  if (!rows_)
    rows_.emplace(db::survey_database().database, "UBC2D Locations Table", kColumns,
                  kLocationRowsAtOnce);
  const double values[] = {r.C1,  r.C2,  r.P1,  r.P2,  r.C1X, r.C1Y, r.C1Z, r.C2X,
                           r.C2Y, r.C2Z, r.P1X, r.P1Y, r.P1Z, r.P2X, r.P2Y, r.P2Z};
  for (int i = 0; i < 4; ++i) rows_->set(i, std::string_view(i < 2 ? lines.tx : lines.rx));
  for (std::size_t i = 0; i < std::size(values); ++i)
    rows_->set(static_cast<int>(i) + 4, values[i]);
  rows_->add();
}

}  // namespace orvex::output
