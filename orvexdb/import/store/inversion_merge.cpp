#include "import/store/inversion_merge.h"

#include "db/readings/electrode_location_index.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/reading_match.h"
#include "db/null_values.h"
#include "db/readings/survey_types.h"
#include "import/driver/import_file_types.h"
#include "import/import_state.h"
#include "import/store/location_lookup_list.h"
#include "import/store/reading_store_rows.h"
#include "processing/nodes/node_creation.h"
#include "util/runtime/event_pump.h"

#include "dao/layer_state.h"
#include "dao/recordset/row_edit.h"
#include "progress/progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvex::import {

namespace {

using kestrine::dao::Value;
constexpr double kLineTolerance = 0.1;

bool on_row(const kestrine::dao::Recordset& rs) {
  return !rs.NoMatch() && !rs.IsEOF() && !rs.IsBOF();
}

bool find_reading_id(kestrine::dao::Recordset& rs, int32_t id) {
  kestrine::dao::layer_state().current_sql = "ReadingID = " + std::to_string(id);
  rs.FindFirst("ReadingID = ?", {Value(id)});
  return !rs.NoMatch();
}

// A listed reading ID as a number; text that is not one finds no row.
std::optional<int32_t> listed_id(const std::string& text) {
  int32_t id = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, id);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return id;
}

int32_t search_index(const db::ReadingWithTexts& r, const std::string& tx2, double c2) {
  return db::find_location_by_lines(searched_reading_index(), r.Component, r.TxLine, tx2, r.RxLine,
                                    r.Rx2Line, r.C1, c2, r.P1, r.P2);
}

// A pole array's remote electrode need not agree with the stored one: the stored row of
// the other electrodes gives C2 and its line.
int32_t search_with_stored_remote(db::SurveyDatabase& survey, const db::ReadingWithTexts& r) {
  kestrine::dao::Recordset& rs = survey.readings.rs;
  const std::string criteria =
      "TxLine = ? AND RxLine = ? AND Rx2Line = ? AND ABS(C1 - ?) + ABS(P1 - ?) + ABS(P2 - ?) < 1";
  kestrine::dao::layer_state().current_sql = criteria;
  rs.FindFirst(criteria, {Value(r.TxLine), Value(r.RxLine), Value(r.Rx2Line),
                          Value(db::criteria_position(r.C1)), Value(db::criteria_position(r.P1)),
                          Value(db::criteria_position(r.P2))});
  if (rs.NoMatch()) return -1;
  const double c2 = rs.Fields("C2").value().as_double();
  const Value tx2 = rs.Fields("Tx2Line").value();
  const int32_t p = search_index(r, tx2.is_null() ? std::string() : tx2.as_text(), c2);
  if (p > 0) import_state().import_tx_dipole.ElectrodeB.Station = c2;
  return p;
}

}  // namespace

InversionPosition position_by_location_table(db::SurveyDatabase& survey, int32_t& owner_id,
                                             const db::ReadingWithTexts& reading, bool& is_new,
                                             int32_t& line_node) {
  kestrine::dao::Recordset& rs = survey.readings.rs;
  const ImportState& state = import_state();
  InversionPosition position;
  if (state.listed_reading_count > 0) {
    position.listed_position = 1;
  } else {
    int32_t p = search_index(reading, reading.Tx2Line, reading.C2);
    if (p < 0 && (reading.SurveyType == db::SurveyType::PoleDipole ||
                  reading.SurveyType == db::SurveyType::PolePole))
      p = search_with_stored_remote(survey, reading);
    if (p < 0)
      p = db::find_location_by_lines(searched_reading_index(), reading.Component, reading.TxLine,
                                     reading.Tx2Line, reading.Rx2Line, reading.RxLine, reading.C1,
                                     reading.C2, reading.P2, reading.P1);
    if (p < 0) {
      position.outcome = InversionPosition::Outcome::not_found;
      return position;
    }
    const db::ElectrodeLocationIndex& index = searched_reading_index();
    while (p > 1 && db::compare_location_lines(index, index.line_order[p - 1], index.line_order[p],
                                               kLineTolerance) == 0)
      --p;
    position.index_position = p;
    find_reading_id(rs, index.reading_ids[index.line_order[p]]);
  }
  if (!on_row(rs)) {
    if (owner_id == 0) {
      owner_id = processing::select_or_create_node(0);
      if (owner_id < 0) {
        position.outcome = InversionPosition::Outcome::cancelled;
        return position;
      }
    }
    line_node = find_or_create_line_node(survey, owner_id);
    is_new = true;
  } else {
    line_node = rs.Fields("Owner").value().as_long();
    is_new = false;
  }
  return position;
}

InversionValues inversion_values(const InversionDatum& datum, const db::ReadingWithTexts& r) {
  InversionValues v{};
  v.primary_voltage = r.PrimaryVoltage;
  v.resistivity = r.ApparentResistivity;
  v.resistivity_error = r.ApparentResistivityError;
  v.resistivity_model = r.ApparentResistivityModel;
  v.mx = r.Mx;
  v.mx_error = r.MxError;
  v.mx_model = r.MxModel;
  v.mx_given = r.Mx != db::kNullData;
  v.default_resistivity_error = std::max(1.0, std::abs(r.ApparentResistivity) / 100);
  v.resistivity_used = true;
  const int32_t t = datum.import_file_type;
  if (t != kFileTypeRes2dinv && t != kFileTypeRes3dinv) return v;
  // The result import settles the flag of each datum (the geometry set-up, or its rule
  // for a negative apparent resistivity on the merge road).
  v.resistivity_used = r.UseRes != 0;
  if (!(t == kFileTypeRes2dinv && r.ApparentResistivityError > 0))
    v.resistivity_error = v.default_resistivity_error;
  if (t == kFileTypeRes3dinv && datum.matched_downhole_type >= 1) {
    const ImportState& s = import_state();
    auto at = [](const ImportElectrode& e) { return db::ElectrodePosition{e.X, e.Y, e.Z}; };
    const double g = db::calculate_geometric_factor(
                         at(s.import_rx_dipole.ElectrodeA), at(s.import_rx_dipole.ElectrodeB),
                         at(s.import_tx_dipole.ElectrodeA), at(s.import_tx_dipole.ElectrodeB)) /
                     (2 * std::numbers::pi);
    if (g == 0) throw std::domain_error("Division by zero");
    v.resistivity_model /= g;
  }
  if (v.mx_given && !(t == kFileTypeRes2dinv && r.MxError > 0))
    v.mx_error = std::max(1.0, std::abs(r.Mx) / 100);
  return v;
}

void write_inversion_result(kestrine::dao::Recordset& rs, const InversionDatum& datum,
                            const InversionValues& v, bool is_new) {
  auto set = [&rs](const char* column, const Value& value) { rs.Fields(column) = value; };
  auto stored_null = [&rs](const char* column) { return rs.Fields(column).value().is_null(); };
  const int32_t t = datum.import_file_type;
  const int32_t m = datum.data_part;
  if (t == kFileTypeUbc2dObserved || t == kFileTypeUbc3dObserved) {
    if (m == 0) {
      if (is_new || stored_null("PrimaryVoltage")) {
        set("UseRes", Value(true));
        set("PrimaryVoltage", Value(v.primary_voltage));
        set("ApparentResistivity", Value(v.resistivity));
      }
      set("ApparentResistivityError", Value(v.resistivity_error));
    } else if (m == 1) {
      if (is_new || stored_null("Mx")) {
        set("UseIP", Value(true));
        set("Mx", Value(v.mx));
      }
      set("MxError", Value(v.mx_error));
    }
    return;
  }
  if (t == kFileTypeUbc2dPredicted || t == kFileTypeUbc3dPredicted) {
    if (m == 0) set("ApparentResistivityModel", Value(v.resistivity_model));
    if (m == 1) set("MxModel", Value(v.mx_model));
    return;
  }
  if (t != kFileTypeRes2dinv && t != kFileTypeRes3dinv) return;
  if (is_new) {
    set("UseRes", Value(v.resistivity_used));
    set("PrimaryVoltage", Value(v.primary_voltage));
    set("ApparentResistivity", Value(v.resistivity));
  }
  if (t == kFileTypeRes3dinv && datum.matched_downhole_type >= 1) {
    // A downhole datum keeps the error stored with it; only a missing one is given the
    // default (a new row has none).
    const Value stored = rs.Fields("ApparentResistivityError").value();
    if (stored.is_null() || stored.as_double() == 0)
      set("ApparentResistivityError", Value(v.default_resistivity_error));
  } else {
    set("ApparentResistivityError", Value(v.resistivity_error));
  }
  set("ApparentResistivityModel", Value(v.resistivity_model));
  if (is_new) {
    set("UseIP", Value(true));
    set("Mx", Value(v.mx));
  }
  if (v.mx_given) {
    set("MxError", Value(v.mx_error));
    set("MxModel", Value(v.mx_model));
  }
}

void walk_inversion_rows(db::SurveyDatabase& survey, const InversionDatum& datum,
                         const InversionValues& values, const db::ReadingWithTexts& reading,
                         int32_t line_node, InversionPosition position) {
  kestrine::dao::Recordset& rs = survey.readings.rs;
  const ImportState& state = import_state();
  // Filled by the by-location search before a walk reads it.
  const db::ElectrodeLocationIndex& index = db::reading_index();
  // Other commands stay out while the event loop runs between rows.
  kestrine::progress::BusyScope busy;
  // The data's own loop lets window messages run between data: a walk over a few
  // repeats adds no pass, a long one passes on the clock.
  util::PacedYield yield(util::PacedYield::AfterInterval{});
  for (;;) {
    // Each row's edit is dropped if its write fails.
    std::optional<kestrine::dao::RowEdit> row;
    if (!datum.merge_by_location_table) {
      if (!db::find_matching_row(rs, line_node, reading, -1, datum.first_own_reading_id)) return;
      reading_index_before_edit();
      row.emplace(rs, kestrine::dao::EditMode::Edit);
      yield();
    } else if (state.listed_reading_count > 0) {
      if (position.listed_position >= state.listed_reading_count) return;
      ++position.listed_position;
      const auto id = listed_id(state.listed_reading_ids.at(position.listed_position));
      if (!id || !find_reading_id(rs, *id)) return;
      yield();
      reading_index_before_edit();
      row.emplace(rs, kestrine::dao::EditMode::Edit);
    } else {
      const int32_t p = position.index_position;
      if (p < 0 || p >= index.entry_count ||
          db::compare_location_lines(index, index.line_order[p], index.line_order[p + 1],
                                     kLineTolerance) != 0)
        return;
      position.index_position = p + 1;
      if (!find_reading_id(rs, index.reading_ids[index.line_order[p + 1]])) return;
      yield();
      reading_index_before_edit();
      row.emplace(rs, kestrine::dao::EditMode::Edit);
    }
    write_inversion_result(rs, datum, values, false);
    row->update();
  }
}

}  // namespace orvex::import
