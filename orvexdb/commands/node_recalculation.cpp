#include "commands/node_recalculation.h"

#include "base/installed_slot.h"
#include "commands/node_commands_state.h"
#include "db/db_helpers.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/row_copy/reading_row_copy.h"
#include "display/node/node_display_state.h"
#include "import/store/reading_store.h"
#include "processing/decay/decay_engine.h"
#include "processing/decay/mx_window_reach.h"
#include "processing/readings/dipole_summing.h"
#include "processing/processing_state.h"
#include "util/runtime/mx_window.h"
#include "util/runtime/program_preferences.h"

#include "dao/dao.h"
#include "debuglog/ignore_failure.h"
#include "progress/progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

namespace orvex::commands {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr int16_t kDecayRecalculate = 1;
constexpr int16_t kDecayScale = 5;
constexpr int16_t kDecayClearAllEdits = 6;

void keep_sql(const std::string& sql) { kestrine::dao::layer_state().current_sql = sql; }

// A position column: Null is the missing-position marker.
double position(Recordset& rs, const std::string& column) {
  return db::field_value_or_null(rs.Fields(column).value());
}

// A depth column: Null is an unset depth, which the factor takes as the surface.
double depth(Recordset& rs, const std::string& column) {
  const Value v = rs.Fields(column).value();
  return v.is_null() ? 0.0 : v.as_double();
}

}  // namespace

double stored_geometric_factor(Recordset& rs, bool map) {
  const std::string prefix = map ? "Map" : "";
  static constexpr const char* kNames[] = {"C1", "C2", "P1", "P2"};
  db::ReadingElectrodes e;
  db::ElectrodePosition* positions[] = {&e.c1, &e.c2, &e.p1, &e.p2};
  std::array<db::ElectrodePoint, 4> points;
  bool elevations = true, placed_by_file = true;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string name = kNames[i];
    const double x = position(rs, prefix + name + "X");
    const double y = position(rs, prefix + name + "Y");
    const double d = depth(rs, name + "Depth");
    const double z = position(rs, name + "Z");
    *positions[i] = {x, y, d};
    points[i] = {x, y, z};
    // An electrode given a depth below the surface is placed by it, with its image.
    elevations = elevations && db::position_given_in_3d(x, y, z) && (d == 0 || d < -1e30);
    const Value id = rs.Fields(name + "electrodeID").value();
    placed_by_file =
        placed_by_file && !id.is_null() && id.as_double() == db::kElectrodePlacedByFile;
  }
  const Value data_type = rs.Fields("DataType").value();
  const bool frequency =
      !data_type.is_null() && data_type.as_long() == db::DataType::FrequencyDomain;
  const double horizontal = db::stored_geometric_factor(db::reading_geometric_factor(e), frequency);
  if (!elevations) return horizontal;
  // The import forms the factor in three dimensions from a file's own elevations (in
  // holes the electrodes of one hole share x and y, and only their elevations tell them
  // apart); elevations from topography or a station leave a surface line's factor
  // horizontal. The row keeps no note of which it was, but its electrodes marked as the
  // file's and the factor stored tell: the one the stored factor is, as long as the
  // positions are still those it was formed from.
  e.in_3d = points;
  const double in_3d = db::stored_geometric_factor(db::reading_geometric_factor(e), frequency);
  if (placed_by_file) return in_3d;
  const Value stored_value = rs.Fields("GeometricFactor").value();
  if (stored_value.is_null()) return horizontal;
  const double stored = stored_value.as_double();
  const auto agrees = [stored](double k) {
    return std::isfinite(k) && std::fabs(k - stored) <= 1e-6 * std::fabs(stored);
  };
  return agrees(in_3d) && !agrees(horizontal) ? in_3d : horizontal;
}

bool uses_map_positions(Recordset& rs, int16_t action) {
  if (action == recalc_action::ResistivityMap) return true;
  const Value type = rs.Fields("SurveyType").value();
  if (!type.is_null() && type.as_long() == db::SurveyType::Rip) return true;
  return db::field_value_or_null(rs.Fields("DownholeDataType").value()) > 0;
}

namespace {

void resistivity_row(Recordset& rs, int16_t action, RecalculationReport& report) {
  const Value vp_value = rs.Fields("PrimaryVoltage").value();
  const Value i_value = rs.Fields("TransmitterCurrent").value();
  if (vp_value.is_null() || i_value.is_null()) return;
  float current = i_value.as_single();
  float vp = vp_value.as_single();
  const Value type = rs.Fields("SurveyType").value();
  if (!(current > 0) || !(vp > -9990) ||
      (!type.is_null() && type.as_long() == db::SurveyType::Csem))
    return;
  const bool map = uses_map_positions(rs, action);
  if (action == recalc_action::UnnormaliseVp) vp = vp * current / 1000.0f;
  if (action == recalc_action::NormaliseVp) {
    vp = vp * 1000.0f / current;
    current = 1000.0f;
  }
  if (action == recalc_action::VpPositive) vp = std::fabs(vp);
  const double k = stored_geometric_factor(rs, map);
  // Electrodes that give no factor (two at one place) cannot replace the stored one: the
  // reading keeps its factor, resistivity and voltage, and the command says so.
  if (!(std::isfinite(k) && std::fabs(k) > 0)) {
    ++report.readings_without_factor;
    return;
  }
  rs.Edit();
  rs.Fields("GeometricFactor") = Value(k);
  rs.Fields("ApparentResistivity") = Value(std::fabs(static_cast<double>(vp) / current / k));
  if (action == recalc_action::UnnormaliseVp || action == recalc_action::NormaliseVp ||
      action == recalc_action::VpPositive)
    rs.Fields("PrimaryVoltage") = Value(vp);
  if (action == recalc_action::VpPolarity)
    rs.Fields("PrimaryVoltage") = Value(k >= 0 ? std::fabs(vp) : -std::fabs(vp));
  if (action == recalc_action::NormaliseVp) rs.Fields("TransmitterCurrent") = Value(1000.0f);
  rs.Update();
}

// The "Mx" batch asks for Mx over the default window: a decay it leaves as stored keeps
// the total chargeability the file gave.
// Returns false when the engine could not process the reading.
bool run_decay_action(Recordset& rs, int16_t decay_action, float start, float end,
                      bool keep_total = false) {
  float mx = 0, total = 0, first_secondary = 0;
  processing::DecayOutputs outputs;
  processing::process_reading_decay(decay_action, rs, 1, start, end, mx, total, first_secondary,
                                    keep_total ? processing::kStoreMxKeepTotal : int16_t{-1}, 0,
                                    outputs);
  return !(mx == -9999.0f && total == -9999.0f);
}

// `fallback` is the window of a reading whose own is not valid.
void mx_flip_row(Recordset& rs, int16_t action, const util::MxWindow& fallback) {
  const Value mx = rs.Fields("Mx").value();
  if (mx.is_null() || !(mx.as_double() < 0)) return;
  if (action == recalc_action::ValidMxPositive) {
    const Value use = rs.Fields("UseReading").value();
    const Value use_ip = rs.Fields("UseIP").value();
    if (use.is_null() || use_ip.is_null() || !use.as_bool() || !use_ip.as_bool()) return;
  }
  const Value s = rs.Fields("MxStart").value();
  const Value e = rs.Fields("MxEnd").value();
  float start = s.is_null() ? 0.0f : s.as_single();
  float end = e.is_null() ? 0.0f : e.as_single();
  if (!util::MxWindow{start, end}.valid()) {
    start = fallback.start;
    end = fallback.end;
  }
  processing::ProcessingState& p = processing::processing_state();
  p.decay_scale = -1.0f;
  p.decay_offset = 0.0f;
  run_decay_action(rs, kDecayScale, start, end);
}

void error_scale_row(Recordset& rs, const char* column) {
  const Value v = rs.Fields(column).value();
  if (v.is_null() || !(v.as_double() > 0)) return;
  const processing::ProcessingState& p = processing::processing_state();
  rs.Edit();
  rs.Fields(column) = Value(v.as_single() * p.decay_scale + p.decay_offset);
  rs.Update();
}

// `mx_window` is the Program Defaults' Mx window, taken once where the command started;
// `decay_end` follows the latest window end of the decays handled.
void handle_row(Recordset& rs, int16_t action, const util::MxWindow& mx_window,
                std::optional<float>& decay_end, RecalculationReport& report) {
  switch (action) {
    case recalc_action::ResistivityLocal:
    case recalc_action::ResistivityMap:
    case recalc_action::UnnormaliseVp:
    case recalc_action::NormaliseVp:
    case recalc_action::VpPositive:
    case recalc_action::VpPolarity:
      resistivity_row(rs, action, report);
      return;
    case recalc_action::MxPositive:
    case recalc_action::ValidMxPositive:
      mx_flip_row(rs, action, mx_window);
      return;
    case recalc_action::ClearInversion:
      rs.Edit();
      rs.Fields("ApparentResistivityModel") = Value(-9999.0);
      rs.Fields("MxModel") = Value(-9999.0);
      rs.Update();
      return;
    case recalc_action::ScaleResError:
      error_scale_row(rs, "ApparentResistivityError");
      return;
    case recalc_action::ScaleMxError:
      error_scale_row(rs, "MxError");
      return;
    default:
      if (!run_decay_action(rs, decay_action_for(action), mx_window.start, mx_window.end,
                            action == recalc_action::Mx))
        return;
      if (const std::optional<float> end = processing::processed_decay_end(rs))
        decay_end = decay_end ? std::max(*decay_end, *end) : *end;
  }
}

// Rebuilds the node's averaged TEM readings; true when the node holds TEM readings and
// nothing else, so that no reading pass is needed.
bool only_tem_after_averaging(kestrine::dao::Database& db, int32_t node_id) {
  kestrine::base::installed(display::node_display_state().services.update_em_averages,
                            "The TEM averaging")(1, node_id);
  const std::string id = std::to_string(node_id);
  const std::string tem = std::to_string(db::code(db::SurveyType::Tem));
  if (db::count_distinct_values(db, "Readings Data Table", "SurveyType",
                                "SurveyType=" + tem + " AND Owner=" + id) == 0)
    return false;
  return db::count_distinct_values(db, "Readings Data Table", "SurveyType",
                                   "SurveyType<>" + tem + " AND Owner=" + id) == 0;
}

void handle_leaf(const SurveyTreeView& tree, int32_t leaf, int16_t action,
                 std::string_view condition, const util::MxWindow& mx_window,
                 RecalculationReport& report) {
  const int32_t node_id = tree_node_id(tree, leaf);
  kestrine::progress::current_progress().set_text("Processing: " + tree.NodeText(leaf));
  kestrine::dao::Database& db = db::survey_database().database;
  if (action == recalc_action::DipoleSumming) {
    NodeCommandsState& s = node_commands_state();
    for (const float count : s.summing_dipole_counts) {
      s.excluded_file_ids = processing::summed_dipole_file_ids(db);
      int32_t status = 0;
      processing::sum_dipoles(node_id, count, s.excluded_file_ids, dipole_summing_rows(),
                              s.sum_count, status);
    }
  } else {
    const bool resistivity =
        action == recalc_action::ResistivityLocal || action == recalc_action::ResistivityMap;
    if (!(resistivity && only_tem_after_averaging(db, node_id))) {
      std::string sql =
          "SELECT * FROM [Readings Data Table] WHERE Owner = " + std::to_string(node_id);
      if (!condition.empty()) sql += " AND " + std::string(condition);
      keep_sql(sql);
      Recordset rs = db.OpenRecordset(sql);
      std::optional<float> decay_end;
      for (; !rs.IsEOF(); rs.MoveNext()) handle_row(rs, action, mx_window, decay_end, report);
      rs.Close();
      if (decay_end && processing::ends_before_window(*decay_end, mx_window))
        report.lines_ending_early.push_back({tree.NodeText(leaf), *decay_end});
    }
  }
  stamp_node_revised(node_id);
}

}  // namespace

int16_t decay_action_for(int16_t action) {
  switch (action) {
    case recalc_action::Mx:
      return kDecayRecalculate;
    case recalc_action::ScaleDecays:
      return kDecayScale;
    case recalc_action::RevertDecays:
      return kDecayClearAllEdits;
    case recalc_action::OverlapCorrection:
    case recalc_action::FitBaseLevel:
      return action;
    default:
      return action < 0 ? action : kDecayRecalculate;
  }
}

bool stamp_node_revised(int32_t node_id) {
  kestrine::dao::Database& db = db::survey_database().database;
  keep_sql("UPDATE [Survey Structure] SET Revised = Now() WHERE ID = " + std::to_string(node_id));
  db.Execute("UPDATE [Survey Structure] SET Revised = ? WHERE ID = ?",
             {Value::date(kestrine::dao::now_serial()), Value(node_id)});
  return db.RecordsAffected() > 0;
}

RecalculationReport recalculate_node_readings(const SurveyTreeView& tree, int32_t inode,
                                              int16_t action, std::string_view reading_condition,
                                              NodeWalk walk) {
  return recalculate_node_readings(tree, inode, action, reading_condition,
                                   util::program_preferences().mx_window(), walk);
}

RecalculationReport recalculate_node_readings(const SurveyTreeView& tree, int32_t inode,
                                              int16_t action, std::string_view reading_condition,
                                              const util::MxWindow& mx_window, NodeWalk walk) {
  RecalculationReport report;
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Database& db = survey.database;
  std::optional<kestrine::dao::Transaction> transaction(std::in_place, db);
  try {
    walk_tree_leaves(tree, inode, walk, [&](int32_t leaf) {
      handle_leaf(tree, leaf, action, reading_condition, mx_window, report);
    });
    transaction->commit();
    return report;
  } catch (...) {
    transaction.reset();
    kestrine::debuglog::ignore_failure("the first error is the one the caller reports",
                                       [] { db::reopen_readings_recordset(); });
    throw;
  }
}

processing::SummingRows dipole_summing_rows() {
  processing::SummingRows rows;
  rows.read = [](kestrine::dao::Recordset& rs, int32_t& owner, int32_t& survey_file_id,
                 db::ReadingWithTexts& record) {
    dbmaint::read_reading_record(rs, false, owner, survey_file_id, record);
  };
  rows.store = [](int32_t& owner, int32_t file_id, db::ReadingWithTexts& reading, int32_t& status) {
    import::store_data_record(owner, file_id, 0, 1, 0, 0, 0, 0, reading, status);
  };
  return rows;
}

}  // namespace orvex::commands
