#include "import/store/location_lookup_list.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

#include "base/text.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::import {

namespace {

namespace dao = kestrine::dao;

constexpr std::array<const char*, 8> kLocalColumns = {"C1X", "C1Y", "C2X", "C2Y",
                                                      "P1X", "P1Y", "P2X", "P2Y"};
constexpr std::array<const char*, 8> kMapColumns = {"MapC1X", "MapC1Y", "MapC2X", "MapC2Y",
                                                    "MapP1X", "MapP1Y", "MapP2X", "MapP2Y"};
constexpr std::array<const char*, 4> kLineColumns = {"TxLine", "Tx2Line", "RxLine", "Rx2Line"};
constexpr std::array<const char*, 4> kStationColumns = {"C1", "C2", "P1", "P2"};

dao::Value field(dao::Recordset& rows, const std::string& column) {
  dao::Value v = rows.Fields(column).value();
  if (v.is_null()) throw std::runtime_error("Invalid use of Null in the column " + column);
  return v;
}

int32_t whole_station(double v) {
  const double r = util::round_half_even(v);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    throw std::overflow_error("Overflow");
  return static_cast<int32_t>(r);
}

// Fills entry k from the current row.
void read_entry(dao::Recordset& rows, const LocationListSource& source,
                db::ElectrodeLocationIndex& index, int32_t k) {
  index.reading_ids[k] = field(rows, source.key_column).as_long();
  index.owner_ids[k] =
      source.second_key_column.empty() ? 0 : field(rows, source.second_key_column).as_long();
  const auto& columns = source.map_coordinates ? kMapColumns : kLocalColumns;
  auto& c = index.electrode_coordinates[k];
  for (size_t i = 0; i < 8; ++i) c[i] = field(rows, columns[i]).as_double();
  const std::string& array = source.array_type_name;
  const bool pole_tx = (array == "Pole-Dipole" || array == "Pole-Pole") && source.tx_infinite != 0;
  const bool pole_rx =
      (array == "Dipole-Pole" || array == "Pole-Pole") && source.fixed_rx_electrode == 1;
  if (pole_tx) c[2] = c[0], c[3] = c[1];
  if (pole_rx) c[6] = c[4], c[7] = c[5];
  index.components[k].clear();
  if (source.read_components) {
    const dao::Value component = rows.Fields("Component").value();
    if (!component.is_null())
      index.components[k] = kestrine::base::trim_blanks(component.as_text());
  }
  auto& lines = index.line_names[k];
  auto& stations = index.electrode_positions[k];
  for (size_t i = 0; i < 4; ++i) {
    lines[i] = field(rows, kLineColumns[i]).as_text();
    stations[i] = whole_station(field(rows, kStationColumns[i]).as_double());
  }
  if (pole_tx) lines[1] = lines[0], lines[3] = lines[2];
  if (pole_rx) stations[1] = stations[0], stations[3] = stations[2];
}

// Whether the readings up to ReadingID `last_id` hold more than one component.
bool several_components(int32_t last_id) {
  dao::Recordset rs =
      db::open_kept(db::survey_database().database,
                    "Select DISTINCT Component FROM [Readings Data Table] WHERE ReadingID <= " +
                        std::to_string(last_id));
  int32_t rows = 0;
  for (; !rs.IsEOF() && rows < 2; rs.MoveNext()) ++rows;
  return rows >= 2;
}

// The readings the program's reading index is to be filled from when first needed: those
// stored when it was made (up to that highest ReadingID).
struct UnreadReadings {
  bool pending = false;
  int32_t last_id = 0;
};

UnreadReadings& unread_readings() {
  static UnreadReadings unread;
  return unread;
}

// Entry `k` of `from` as add_location_to_index adds it, at the end of `to`.
void append_entry(const db::ElectrodeLocationIndex& from, int32_t k,
                  db::ElectrodeLocationIndex& to) {
  if (to.capacity <= to.entry_count)
    to.grow_to(to.capacity + std::max(db::ElectrodeLocationIndex::kGrowth, to.capacity / 2));
  const int32_t n = ++to.entry_count;
  to.coordinate_order[n] = n;
  to.line_order[n] = n;
  to.reading_ids[n] = from.reading_ids[k];
  to.owner_ids[n] = from.owner_ids[k];
  to.electrode_coordinates[n] = from.electrode_coordinates[k];
  to.line_names[n] = from.line_names[k];
  to.electrode_positions[n] = from.electrode_positions[k];
  to.components[n] = from.components[k];
}

// Fills the program's reading index from the readings stored when it was made, then the
// readings added to it since in the order they came, each settled into the orders where
// it was: the orders are those of sinking each in turn, however the settles fell, so the
// index is the one a build then and those adds would have made.
void fill_reading_index() {
  UnreadReadings& unread = unread_readings();
  if (!unread.pending) return;
  unread.pending = false;
  db::SurveyDatabase& survey = db::survey_database();
  // Nothing was stored then: the index is the adds alone.
  if (unread.last_id <= 0 || !survey.open) return;
  LocationListSource source;
  source.key_column = "ReadingID";
  source.second_key_column = "Owner";
  source.read_components = several_components(unread.last_id);
  // The rows in the readings recordset's order (its keys' order, which rows added since
  // only follow).
  dao::Recordset rows = survey.database.OpenRecordset(
      "SELECT * FROM [Readings Data Table] WHERE ReadingID <= " + std::to_string(unread.last_id),
      dao::RecordsetType::Dynaset);
  db::ElectrodeLocationIndex built;
  int32_t status = 0;
  build_location_lookup_list(rows, source, built, status);
  rows.Close();
  db::ElectrodeLocationIndex& index = db::reading_index();
  // A build of no entry is replaced by the first add.
  if (built.entry_count <= 0) return;
  const int32_t settled = index.ordered_count;
  for (int32_t k = 1; k <= index.entry_count; ++k) {
    append_entry(index, k, built);
    if (k == settled) db::settle_location_orders(built);
  }
  index = std::move(built);
}

}  // namespace

void build_location_lookup_list(dao::Recordset& rows, const LocationListSource& source,
                                db::ElectrodeLocationIndex& index, int32_t& status) {
  try {
    if (rows.IsBOF() && rows.IsEOF()) {
      index.allocate(0);
      index.entry_count = 0;
      return;
    }
    rows.MoveLast();
    const auto count = static_cast<int32_t>(rows.RecordCount());
    if (count <= 1 && source.location_table) {
      index.allocate(0);
      index.entry_count = 0;
      kestrine::prompt::message_box("The specified location lookup table appears to be incomplete");
      status = -1;
      return;
    }
    index.allocate(count);
    index.entry_count = 0;
    rows.MoveFirst();
    for (; !rows.IsEOF(); rows.MoveNext()) {
      const int32_t k = index.entry_count + 1;
      if (k > index.capacity) index.grow_to(k);
      read_entry(rows, source, index, k);
      index.coordinate_order[k] = k;
      index.line_order[k] = k;
      index.entry_count = k;
    }
    // One sort of the whole list: the order of sinking each row in from the back as it
    // came (the tolerant comparison is not transitive; the sort falls back to that where
    // the coordinates lie too close for it).
    db::settle_location_orders(index, db::LocationSinking::Built);
  } catch (const std::exception& e) {
    // The rows read before the failure stay in both orders.
    db::settle_location_orders(index, db::LocationSinking::Built);
    kestrine::errors::show_error("An error occurred while building the location lookup list: ", e);
    status = -1;
  }
}

void build_reading_index() {
  db::TableRecordset& readings = db::survey_database().readings;
  if (!readings.open) return;
  // Read the survey's readings only when a search needs them: an import that adds
  // readings never searches the index.
  db::ElectrodeLocationIndex& index = db::reading_index();
  index.allocate(0);
  index.entry_count = 0;
  UnreadReadings& unread = unread_readings();
  unread.pending = true;
  // The counter gives every reading stored later a higher ReadingID.
  unread.last_id =
      db::get_next_id(db::survey_database().database, "Readings Data Table", "ReadingID") - 1;
}

db::ElectrodeLocationIndex& searched_reading_index() {
  fill_reading_index();
  return db::reading_index();
}

void reading_index_before_edit() { fill_reading_index(); }

void reading_index_after_upkeep() {
  if (unread_readings().pending) build_reading_index();
}

void reset_reading_index_fill() { unread_readings() = {}; }

}  // namespace orvex::import
