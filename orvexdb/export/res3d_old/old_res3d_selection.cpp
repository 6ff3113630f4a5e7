#include "export/res3d_old/old_res3d_selection.h"

#include "export/output_options.h"
#include "export/reading_columns.h"
#include "export/res3d_old/old_res3d_queries.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/res3d_old/old_res3d_slot_placement.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/reading_fields.h"
#include "export/selection/use_flags.h"

#include "base/numbers.h"
#include "base/text.h"
#include "dao/layer_state.h"
#include "dao/transaction.h"
#include "db/db_helpers.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/locations/location_state.h"
#include "geometry/transforms/point_transform.h"
#include "processing/decay/decay_edits.h"
#include "processing/decay/decay_engine.h"
#include "prompt/prompt.h"
#include "util/runtime/event_pump.h"

#include <array>
#include <functional>
#include <optional>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr double kRemoteStation = -99999;
constexpr double kElevationStep = 0.1;
constexpr double kSmallestTerm = 1.0e-12;
constexpr double kUnsetElevation = -1.0e30;

struct OldElectrode {
  double station = 0, x = 0, y = 0, z = 0;
};

enum { kC1, kC2, kP1, kP2 };

double to_step(double value, double step) {
  return step > 0 ? step * kestrine::base::round_half_even(value / step) : value;
}

using C = ReadingColumn;

// The line each electrode lies on, and its number.
constexpr std::array<C, 4> kElectrodeLines{C::TxLine, C::Tx2Line, C::RxLine, C::Rx2Line};
constexpr std::array<C, 4> kElectrodeLineNumbers{C::TxLineNumber, C::Tx2LineNumber, C::RxLineNumber,
                                                 C::Rx2LineNumber};

class OldRes3dLoader {
 public:
  OldRes3dLoader(OldRes3dRun& run, const SelectionChoices& choices)
      : c_(choices),
        o_(run.res3d.options),
        state_(run),
        table_(state_.table),
        db_(db::survey_database().database),
        tree_flags_(db_),
        f_(state_.readings),
        values_(old_res3d_query_values(choices)) {
    xy_ = local_positions() ? std::pair{C::X, C::Y} : std::pair{C::MapX, C::MapY};
    if (o_.clip_to_limits) {
      cx_ = (c_.clip_max_x + c_.clip_min_x) / 2;
      hx_ = (c_.clip_max_x - c_.clip_min_x) / 2;
      cy_ = (c_.clip_max_y + c_.clip_min_y) / 2;
      hy_ = (c_.clip_max_y - c_.clip_min_y) / 2;
    }
  }

  // The distinct plot points the selection holds (inside the clip window when one
  // applies).
  int32_t count_plot_points() {
    Recordset points = db::open_kept(db_, old_res3d_count_query(c_, o_), values_);
    if (points.IsEOF()) return 0;
    if (!o_.clip_to_limits) {
      points.MoveLast();
      return static_cast<int32_t>(points.RecordCount());
    }
    int32_t inside = 0;
    for (; !points.IsEOF(); points.MoveNext()) {
      double x = points.Fields(0).value().as_double();
      double y = points.Fields(1).value().as_double();
      double z = 0;
      if (c_.use_output_transform)
        geometry::apply_point_transform(c_.output_transform, geometry::transform_forward, x, y, z);
      if (std::abs(x - cx_) < hx_ && std::abs(y - cy_) < hy_) ++inside;
    }
    return inside;
  }

  void find_drillholes() {
    state_.drillholes_loaded = false;
    if (o_.crosshole_inversion == 1 && db::has_table(db_, "Drillhole Collars")) {
      dbmaint::load_drillhole_list(0);
      state_.drillholes_loaded = true;
    }
  }

  void open_readings() {
    table_.line_orientation = 0;
    // Nothing writes through the readings: a read-only dynaset fetches only the few dozen
    // of the row's fields read. The text stays the layer's current SQL for error reports.
    const std::string query = old_res3d_readings_query(c_, o_);
    kestrine::dao::layer_state().current_sql = query;
    state_.readings =
        db_.OpenRecordset(query, kestrine::dao::RecordsetType::ReadOnlyDynaset, values_);
  }

  void load_rows() {
    Recordset& rs = state_.readings;
    if (rs.IsEOF()) return;
    // A dynaset fetches each row as it is reached: one read transaction for them all
    // spares a lock of the file a row.
    kestrine::dao::Transaction reading(db_);
    rs.MoveLast();
    table_.loaded.reserve(static_cast<std::size_t>(rs.RecordCount()));
    // Without averaging each reading may take a slot of its own.
    table_.reserve_slots(static_cast<std::size_t>(rs.RecordCount()));
    rs.MoveFirst();
    util::PacedYield yield;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      load_row(rs);
      // A long selection keeps the window answering.
      yield();
    }
    reading.commit();
    state_.left_out.taken(static_cast<int32_t>(table_.loaded.size()), table_.slot_count());
  }

 private:
  void load_row(Recordset& rs) {
    int16_t use = 0, use_res = 0, use_ip = 0;
    set_use_flags(f_, o_, use, use_res, use_ip, tree_flags_);
    if (const std::string_view why = value_test_failure(use, use_res, use_ip); !why.empty())
      return left_out(why);
    const int32_t type = static_cast<int32_t>(number(C::SurveyType));
    if (!place_in_output_coordinates(type)) return left_out(kLeftWithoutHolePosition);
    if (!inside_electrode_clip()) return left_out(kLeftOutsideClip);
    round_positions();
    if (!usable_geometric_term()) return left_out(kLeftWithoutGeometricTerm);

    OldRes3dPlacementKeys keys;
    keys.survey_type = type;
    keys.line_numbers = current_line_numbers(type);
    keys.C1 = e_[kC1].station, keys.C2 = e_[kC2].station;
    keys.P1 = e_[kP1].station, keys.P2 = e_[kP2].station;
    keys.C1Depth = number(electrode(C::Depth, kC1));
    keys.P1Depth = number(electrode(C::Depth, kP1));
    bool is_new = false;
    const int32_t k = place_old_res3d_reading(table_, keys, o_.output_average != 0, is_new);
    fill_slot(rs, table_.slot(k), type, use_res != 0, use_ip != 0);
    // The errors the reading holds decide, once the file is written, which estimates are
    // stored into it; nothing changes them in between.
    table_.loaded.push_back({static_cast<int32_t>(number(C::ReadingID)), k,
                             number(C::ApparentResistivityError) > 0, number(C::MxError) > 0});
  }

  void left_out(std::string_view reason) {
    state_.left_out.left_out(LeftOutItems::Readings, reason);
  }

  // What the row fails of the value test, empty when it passes; an empty value that the
  // reading needs fails the test like a value out of range.
  std::string_view value_test_failure(int16_t use, int16_t use_res, int16_t use_ip) const {
    const Value current = f_.value(C::TransmitterCurrent);
    if (current.is_null() || current.as_double() <= 0) return kLeftWithoutCurrent;
    const Value vp = f_.value(C::PrimaryVoltage);
    const Value rho = f_.value(C::ApparentResistivity);
    if (!vp.is_null() && !rho.is_null() && vp.as_double() < -9990 && rho.as_double() < -9990)
      return kLeftWithoutValue;
    if (!use || (!use_res && !use_ip)) return kLeftNotInUse;
    for (const C column : {C::PlotPoint, C::PlotPointX, C::PlotPointY})
      if (f_.value(column).is_null()) return kLeftWithoutPlotPoint;
    for (std::size_t i = 0; i < e_.size(); ++i) {
      if (f_.value(electrode(C::Station, i)).is_null()) return kLeftWithoutPosition;
      if (state_.drillholes_loaded) continue;
      for (const C group : {xy_.first, xy_.second, C::Z})
        if (f_.value(electrode(group, i)).is_null()) return kLeftWithoutPosition;
    }
    return {};
  }

  // The row's stations and positions, remote electrodes at their partners, in the output
  // coordinates; false when a downhole electrode has no stored position.
  bool place_in_output_coordinates(int32_t type) {
    for (std::size_t i = 0; i < e_.size(); ++i) e_[i].station = number(electrode(C::Station, i));
    if (!place_electrodes()) return false;
    apply_remote_electrodes(type);
    if (c_.use_output_transform) {
      for (OldElectrode& e : e_)
        geometry::apply_point_transform(c_.output_transform, geometry::transform_forward, e.x, e.y,
                                        e.z);
    }
    return true;
  }

  bool local_positions() const { return o_.coordinate_mode != 1 || o_.res3d_trapezoidal_mesh != 0; }

  // False when a downhole electrode has no stored position.
  bool place_electrodes() {
    for (std::size_t i = 0; i < e_.size(); ++i) {
      OldElectrode& e = e_[i];
      if (state_.drillholes_loaded) {
        if (!place_in_hole(i, e)) return false;
        continue;
      }
      e.x = number(electrode(xy_.first, i));
      e.y = number(electrode(xy_.second, i));
      e.z = number(electrode(C::Z, i));
    }
    return true;
  }

  bool place_in_hole(std::size_t electrode, OldElectrode& e) {
    Recordset row = db::open_kept(
        db_, "SELECT Depth FROM [Drillhole Electrodes] WHERE HoleNumber = ? AND Station = ?",
        {Value(kestrine::base::round_half_even(number(kElectrodeLineNumbers[electrode]))),
         Value(kestrine::base::round_half_even(e.station))});
    if (row.IsEOF()) return false;
    const std::string label(
        kestrine::base::trim_blanks(f_.text_or_empty(kElectrodeLines[electrode])));
    const dbmaint::Drillhole* hole = find_hole(label);
    if (hole == nullptr)
      throw std::runtime_error("The line \"" + label +
                               "\" of a downhole electrode names no drillhole");
    e.x = hole->X;
    e.y = hole->Y;
    e.z = kestrine::base::round_half_even(field_number(row, "Depth", 0));
    return true;
  }

  // The database found the holes comparing names without letter case; so does this.
  static const dbmaint::Drillhole* find_hole(const std::string& label) {
    for (const dbmaint::Drillhole& h : dbmaint::location_state().drillholes.holes)
      if (kestrine::base::equal_ignoring_ascii_case(h.HoleID, label)) return &h;
    return nullptr;
  }

  void apply_remote_electrodes(int32_t type) {
    const bool ignore_fixed = c_.ignore_fixed_electrodes != 0;
    const auto remote = [&](const OldElectrode& first, const OldElectrode& second) {
      return ignore_fixed ||
             (std::abs(second.station - kRemoteStation) <= 0.1 && second.station != first.station);
    };
    if (pole_transmitter_array(type) && remote(e_[kC1], e_[kC2])) e_[kC2] = e_[kC1];
    if (pole_receiver_array(type) && remote(e_[kP1], e_[kP2])) e_[kP2] = e_[kP1];
  }

  // Limits included, unlike the plot-point tests.
  bool electrode_clip() const {
    return o_.clip_to_limits && o_.clip_rx_electrodes && !state_.drillholes_loaded;
  }

  bool inside_electrode_clip() const {
    if (!electrode_clip()) return true;
    for (const OldElectrode& e : e_)
      if (std::abs(e.x - cx_) > hx_ || std::abs(e.y - cy_) > hy_) return false;
    return true;
  }

  void round_positions() {
    if (state_.drillholes_loaded) return;
    for (OldElectrode& e : e_) {
      e.x = to_step(e.x, o_.x_rounding);
      e.y = to_step(e.y, o_.y_rounding);
      if (o_.use_elevations == 1 && e.z > kUnsetElevation) e.z = to_step(e.z, kElevationStep);
    }
  }

  bool usable_geometric_term() const {
    const auto at = [&](int i, bool with_depth) {
      return db::ElectrodePosition{e_[i].x, e_[i].y, with_depth ? e_[i].z : 0.0};
    };
    const bool holes = state_.drillholes_loaded;
    const double g = holes ? db::calculate_geometric_factor(at(kC1, true), at(kC2, true),
                                                            at(kP1, true), at(kP2, true))
                           : db::calculate_geometric_factor(at(kP1, false), at(kP2, false),
                                                            at(kC1, false), at(kC2, false));
    const bool frequency =
        static_cast<int32_t>(number(C::DataType)) == db::code(db::DataType::FrequencyDomain);
    return std::abs(db::stored_geometric_factor(g, frequency)) >= kSmallestTerm ||
           o_.output_secondary == 1;
  }

  std::array<double, 4> current_line_numbers(int32_t type) const {
    std::array<double, 4> n{};
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = number(kElectrodeLineNumbers[i]);
    if (c_.ignore_fixed_electrodes && pole_transmitter_array(type)) n[kC2] = n[kC1];
    if (c_.ignore_fixed_electrodes && pole_receiver_array(type)) n[kP2] = n[kP1];
    return n;
  }

  void fill_slot(Recordset& rs, OldRes3dSlot& slot, int32_t type, bool use_res, bool use_ip) {
    OldRes3dReading& r = slot.reading;
    const bool ignore_fixed = c_.ignore_fixed_electrodes != 0;
    const bool copy_tx = ignore_fixed && pole_transmitter_array(type);
    const bool copy_rx = ignore_fixed && pole_receiver_array(type);
    r.SurveyType = type;
    r.DataType = static_cast<int32_t>(number(C::DataType));
    r.ReadingSense = static_cast<int32_t>(number(C::ReadingSense));
    r.DownholeDataType = kestrine::base::round_half_even_to_int32(
        db::field_value_or_null(f_.value(C::DownholeDataType)));
    r.UseReading = r.UseRes = r.UseIP = -1;
    r.TxLine = f_.text_or_empty(C::TxLine);
    r.TxLineNumber = number(C::TxLineNumber);
    r.RxLine = f_.text_or_empty(C::RxLine);
    r.RxLineNumber = number(C::RxLineNumber);
    r.Tx2Line = copy_tx ? r.TxLine : f_.text_or_empty(C::Tx2Line);
    r.Tx2LineNumber = copy_tx ? r.TxLineNumber : number(C::Tx2LineNumber);
    r.Rx2Line = copy_rx ? r.RxLine : f_.text_or_empty(C::Rx2Line);
    r.Rx2LineNumber = copy_rx ? r.RxLineNumber : number(C::Rx2LineNumber);
    if (!f_.value(C::TxDipole).is_null()) r.TxDipole = static_cast<float>(number(C::TxDipole));
    if (!f_.value(C::RxDipole).is_null()) r.RxDipole = static_cast<float>(number(C::RxDipole));
    if (table_.line_orientation == 0) {
      const char last = r.TxLine.empty() ? '\0' : r.TxLine.back();
      table_.line_orientation = last == 'N' || last == 'S' ? 1 : -1;
    }
    r.PlotPoint = number(C::PlotPoint);
    r.PlotPointX = number(C::PlotPointX);
    r.PlotPointY = number(C::PlotPointY);
    if (!f_.value(C::NLevel).is_null()) r.NLevel = number(C::NLevel);
    if (!f_.value(C::MapPlotPointX).is_null()) {
      r.MapPlotPointX = number(C::MapPlotPointX);
      r.MapPlotPointY = number(C::MapPlotPointY);
    }
    fill_positions(r, copy_tx, copy_rx);
    add_values(rs, slot, use_res, use_ip);
  }

  void fill_positions(OldRes3dReading& r, bool copy_tx, bool copy_rx) {
    const auto z = [](double v) { return v <= kUnsetElevation ? 0.0 : v; };
    r.C1 = e_[kC1].station, r.C2 = e_[kC2].station, r.P1 = e_[kP1].station, r.P2 = e_[kP2].station;
    r.C1X = e_[kC1].x, r.C2X = e_[kC2].x, r.P1X = e_[kP1].x, r.P2X = e_[kP2].x;
    r.C1Y = e_[kC1].y, r.C2Y = e_[kC2].y, r.P1Y = e_[kP1].y, r.P2Y = e_[kP2].y;
    r.C1Z = z(e_[kC1].z), r.C2Z = z(e_[kC2].z), r.P1Z = z(e_[kP1].z), r.P2Z = z(e_[kP2].z);
    // The depths order readings at one station of a hole.
    r.C1Depth = number(electrode(C::Depth, kC1));
    r.C2Depth = number(electrode(C::Depth, kC2));
    r.P1Depth = number(electrode(C::Depth, kP1));
    r.P2Depth = number(electrode(C::Depth, kP2));
    if (o_.coordinate_mode != 1 || f_.value(electrode(C::MapX, kC1)).is_null()) return;
    r.MapC1X = number(electrode(C::MapX, kC1)), r.MapC1Y = number(electrode(C::MapY, kC1));
    r.MapP1X = number(electrode(C::MapX, kP1)), r.MapP1Y = number(electrode(C::MapY, kP1));
    r.MapC2X = copy_tx ? r.MapC1X : number(electrode(C::MapX, kC2));
    r.MapC2Y = copy_tx ? r.MapC1Y : number(electrode(C::MapY, kC2));
    r.MapP2X = copy_rx ? r.MapP1X : number(electrode(C::MapX, kP2));
    r.MapP2Y = copy_rx ? r.MapP1Y : number(electrode(C::MapY, kP2));
    const double step = o_.res3d_electrode_rounding;
    if (step <= 0) return;
    for (double* v :
         {&r.MapC1X, &r.MapC1Y, &r.MapC2X, &r.MapC2Y, &r.MapP1X, &r.MapP1Y, &r.MapP2X, &r.MapP2Y})
      *v = to_step(*v, step);
  }

  void add_values(Recordset& rs, OldRes3dSlot& slot, bool use_res, bool use_ip) {
    OldRes3dReading& r = slot.reading;
    const Value vp = f_.value(C::PrimaryVoltage);
    if (!vp.is_null()) {
      ++slot.voltage_count;
      r.TransmitterCurrent += static_cast<float>(number(C::TransmitterCurrent));
      r.PrimaryVoltage += o_.res3d_vector_data ? vp.as_double() : std::abs(vp.as_double());
    }
    const Value rho = f_.value(C::ApparentResistivity);
    // An unset resistivity (below -9990) beside a valid voltage is no value to average.
    if (!rho.is_null() && use_res && rho.as_double() >= -9990) {
      ++slot.resistivity_count;
      r.ApparentResistivity += rho.as_double();
      const double error = number(C::ApparentResistivityError);
      if (error > 0) {
        ++slot.resistivity_error_count;
        r.ApparentResistivityError += error;
      }
    }
    if (!use_ip) return;
    processing::DecayOutputs unused;
    const ReadingChargeability c =
        export_chargeability(rs, decay_columns_, f_, c_.mx_interval(), o_.output_emc, 0, unused);
    const float mx = c.mx, total = c.total;
    const bool frequency =
        c_.condition.current_data_type == db::code(db::DataType::FrequencyDomain);
    const double value = frequency && o_.fundamental_cr_data == 1 ? total : mx;
    if (value <= -9999) return;
    if (!(value > 0 || o_.positive_mx_only == 0 || o_.output_average != 0)) {
      slot.ip_not_positive = true;
      return;
    }
    ++slot.chargeability_count;
    r.Mx += value;
    const double error = number(C::MxError);
    if (error > 0) {
      ++slot.chargeability_error_count;
      r.MxError += error;
    }
  }

  double number(C column) const { return f_.number_or(column, 0); }

  const SelectionChoices& c_;
  const OutputOptions& o_;
  OldRes3dRun& state_;
  OldRes3dReadingTable& table_;
  kestrine::dao::Database& db_;
  NodeUseFlags tree_flags_;
  // The columns of the readings, found on the first row.
  ReadingColumns f_;
  db::FieldOrder decay_columns_;  // the decay's columns of the readings, found once
  // The electrodes' X and Y columns the loader places them by.
  std::pair<C, C> xy_{C::X, C::Y};
  std::vector<Value> values_;  // the values both queries bind
  std::array<OldElectrode, 4> e_{};
  double cx_ = 0, hx_ = 0, cy_ = 0, hy_ = 0;
};

// The message that ends the writer after loading, or none; `left_out` counts the readings
// the selection and the rows left out.
std::string loaded_table_problem(const OldRes3dReadingTable& table, bool resistivity_only,
                                 const std::string& left_out) {
  if (table.loaded.empty() || table.slot_count() == 0)
    return "There is no data satisfying your selection criteria" + left_out;
  bool resistivity = false, chargeability = false;
  for (int32_t k = 1; k <= table.slot_count(); ++k) {
    const OldRes3dSlot& s = table.slot(k);
    resistivity = resistivity || (s.voltage_count > 0 && s.resistivity_count > 0);
    chargeability = chargeability || (s.voltage_count > 0 && s.chargeability_count > 0);
  }
  if (!resistivity && !chargeability)
    return "There is no valid data satisfying your selection criteria";
  if (resistivity_only && !resistivity)
    return "There is no valid resistivity data satisfying your selection criteria";
  return {};
}

}  // namespace

OldRes3dSelection select_old_res3d_readings(OldRes3dRun& run, const SelectionChoices& choices) {
  OldRes3dLoader loader(run, choices);
  loader.find_drillholes();
  count_old_res3d_selection(run.left_out, choices, run.res3d.options);
  const int32_t count = loader.count_plot_points();
  if (count == 0) {
    kestrine::prompt::message_box("There is no data satisfying your selection criteria" +
                                  run.left_out.text());
    return OldRes3dSelection::Ended;
  }
  run.table.prepare(count);
  loader.open_readings();
  loader.load_rows();
  if (const std::string problem =
          loaded_table_problem(run.table, choices.resistivity_only, run.left_out.text());
      !problem.empty()) {
    kestrine::prompt::message_box(problem);
    return OldRes3dSelection::Ended;
  }
  finish_old_res3d_slots(run.table, choices.resistivity_only, run.res3d.options);
  return OldRes3dSelection::Loaded;
}

}  // namespace orvex::output
