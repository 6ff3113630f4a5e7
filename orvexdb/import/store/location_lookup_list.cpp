#include "import/store/location_lookup_list.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

#include "base/text.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"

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

bool several_components() {
  dao::Recordset rs = db::open_kept(db::survey_database().database,
                                    "Select DISTINCT Component FROM [Readings Data Table]");
  int32_t rows = 0;
  for (; !rs.IsEOF() && rows < 2; rs.MoveNext()) ++rows;
  return rows >= 2;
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
  LocationListSource source;
  source.key_column = "ReadingID";
  source.second_key_column = "Owner";
  source.read_components = several_components();
  int32_t status = 0;
  build_location_lookup_list(readings.rs, source, db::reading_index(), status);
}

}  // namespace orvex::import
