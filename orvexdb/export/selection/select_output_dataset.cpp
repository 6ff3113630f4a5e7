#include "export/selection/select_output_dataset.h"

#include "export/output_left_out.h"
#include "export/selection/drillhole_locations.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/reading_columns.h"
#include "export/selection/reading_fields.h"
#include "export/selection/selection_census.h"
#include "export/selection/use_flags.h"

#include "base/numbers.h"
#include "base/text.h"
#include "db/db_helpers.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "dao/transaction.h"
#include "db/survey_database.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "errors/error_report.h"
#include "processing/decay/decay_engine.h"
#include "util/runtime/event_pump.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace orvex::output {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr double kRemoteStation = -99999;
constexpr double kSameGeometry = 0.1;
constexpr double kSmallestFactor = 1.0e-12;
constexpr int32_t kRecordGrowth = 1024;

bool is_type(int32_t stored, db::SurveyType type) { return stored == db::code(type); }

std::array<OutputElectrode*, 4> electrodes_of(WorkingElectrodes& e) {
  return {&e.C1, &e.C2, &e.P1, &e.P2};
}

using C = ReadingColumn;

// The line labels: the line, its number, the second line, its number.
LineLabelSet labels_of(const ReadingColumns& f, C line, C number, C line2, C number2) {
  LineLabelSet s;
  s.Line = f.text_or_empty(line);
  s.LineNumber = f.number_or(number, 0);
  s.Line2 = f.text_or_empty(line2);
  s.Line2Number = f.number_or(number2, 0);
  return s;
}
LineLabelSet transmitter_labels(const ReadingColumns& f) {
  return labels_of(f, C::TxLine, C::TxLineNumber, C::Tx2Line, C::Tx2LineNumber);
}
LineLabelSet receiver_labels(const ReadingColumns& f) {
  return labels_of(f, C::RxLine, C::RxLineNumber, C::Rx2Line, C::Rx2LineNumber);
}

void append_id(std::string& list, int32_t id) {
  if (!list.empty()) list += ',';
  list += std::to_string(id);
}

bool near(double a, double b) { return std::abs(a - b) <= kSameGeometry; }

// A row joins the last record only with the same four positions, depths included, so
// readings at several depths of one vertical hole stay apart.
bool same_geometry(const OutputReadingRecord& r, const WorkingElectrodes& e) {
  return near(r.C1X, e.C1.x) && near(r.C1Y, e.C1.y) && near(r.C2X, e.C2.x) && near(r.C2Y, e.C2.y) &&
         near(r.P1X, e.P1.x) && near(r.P1Y, e.P1.y) && near(r.P2X, e.P2.x) && near(r.P2Y, e.P2.y) &&
         near(r.C1Depth, e.C1.depth) && near(r.C2Depth, e.C2.depth) &&
         near(r.P1Depth, e.P1.depth) && near(r.P2Depth, e.P2.depth);
}

double stored_z(double z) { return z <= unset_value_limit ? 0 : z; }

// Whether any reading meets the condition and the nodes, the clip aside.
bool any_reading(kestrine::dao::Database& db, const SelectionQueries& q) {
  Recordset rs = db::open_kept(
      db, "SELECT TOP 1 ReadingID FROM [Readings Data Table] " + q.condition + q.size_nodes,
      q.values);
  return !rs.IsEOF();
}

class Selection {
 public:
  Selection(OutputSelectionState& selection, const SelectionChoices& choices,
            const OutputOptions& options, const SelectionRules& rules, SelectionResult& result)
      : c_(choices),
        rules_(rules),
        out_(result),
        o_(options),
        state_(selection),
        swap_(options.errors.ubc_swap_electrodes != 0),
        tree_flags_(db::survey_database().database),
        f_(main_) {
    map_ = o_.coordinate_mode == 1;
    if (o_.clip_to_limits) {
      clip_centre_x_ = (c_.clip_max_x + c_.clip_min_x) / 2;
      clip_half_width_ = (c_.clip_max_x - c_.clip_min_x) / 2;
      clip_centre_y_ = (c_.clip_max_y + c_.clip_min_y) / 2;
      clip_half_height_ = (c_.clip_max_y - c_.clip_min_y) / 2;
    }
  }

  // False when nothing matched (the message was shown, with what the census counted).
  bool prepare(const SelectionQueries& q) {
    kestrine::dao::Database& db = db::survey_database().database;
    state_.output_elevations.clear();
    state_.output_readings.clear();
    state_.selected_row_ids.clear();
    state_.selected_row_records.clear();
    // The selection only reads, a few dozen of the row's fields.
    main_ = db.OpenRecordset("SELECT * FROM [Readings Data Table] " + q.condition + q.main_clip +
                                 q.main_nodes + selection_order(swap_),
                             kestrine::dao::RecordsetType::ReadOnlyDynaset, q.values);
    // Nothing to write is said before the drillholes are asked for. A clip that leaves
    // nothing of readings the selection holds goes on to them, and to the count of what
    // is written, which says the same.
    if (main_.RecordCount() == 0 && (q.main_clip.empty() || !any_reading(db, q))) {
      kestrine::prompt::message_box("There is no data satisfying your selection criteria" +
                                    out_.left_out.text());
      return false;
    }
    int16_t holes = 0;
    dbmaint::setup_drillholes_for_output(0, holes);
    drillholes_ = holes != 0;
    state_.downhole_electrodes_in_use = drillholes_;
    out_.zmin = 1.0e30f;
    out_.zmax = drillholes_ ? 0.0f : -1.0e30f;
    out_.depthMin = 1.0e30f;
    out_.depthMax = -1.0e32f;
    // Room for every row the query holds, each of which may take a record of its own
    // without averaging: no move of the records so far as they grow.
    const auto rows = static_cast<std::size_t>(main_.RecordCount());
    state_.output_readings.reserve(rows + kRecordGrowth);
    state_.selected_row_ids.reserve(rows);
    state_.selected_row_records.reserve(rows);
    if (o_.clip_to_limits) {
      out_.xmin = c_.clip_min_x;
      out_.xmax = c_.clip_max_x;
      out_.ymin = c_.clip_min_y;
      out_.ymax = c_.clip_max_y;
    } else {
      out_.xmin = out_.ymin = 1.0e30;
      out_.xmax = out_.ymax = -1.0e30;
    }
    return true;
  }

  void read_rows() {
    // A dynaset fetches each row as it is reached: one read transaction for them all
    // spares a lock of the file a row.
    kestrine::dao::Transaction reading(db::survey_database().database);
    util::PacedYield yield;
    for (; !main_.IsEOF(); main_.MoveNext()) {
      state_.selected_row_ids.push_back(f_.value(C::ReadingID).as_long());
      state_.selected_row_records.push_back(-1);
      const int32_t k = read_row();
      if (k > 0) {
        state_.selected_row_records.back() = k;
        ++taken_;
      }
      // A long selection keeps the window answering.
      yield();
    }
    reading.commit();
    out_.left_out.taken(taken_, out_.numOutputData);
  }

 private:
  // The record the row went into, or -1 when it was left out.
  int32_t read_row() {
    const int32_t survey_type = static_cast<int32_t>(f_.number_or(C::SurveyType, 0));
    int16_t use_data = 0, use_res = 0, use_ip = 0;
    set_use_flags(f_, o_, use_data, use_res, use_ip, tree_flags_);
    if (!use_data || !(use_res || use_ip)) return left_out(kLeftNotInUse);
    // A file that gives each datum on a line of its resistivity has no line for a reading
    // whose resistivity is off; files of DC and IP apart still take its IP.
    if (!use_res && rules_.file_values != FileValues::DcAndIpApart)
      return left_out(kLeftResistivityOff);
    const Value current = f_.value(C::TransmitterCurrent);
    const Value rho = f_.value(C::ApparentResistivity);
    const Value vp = f_.value(C::PrimaryVoltage);
    if (!current.is_null() && current.as_double() <= 0) return left_out(kLeftWithoutCurrent);
    if (!rho.is_null() && !vp.is_null() && rho.as_double() < -9990 && vp.as_double() < -9990)
      return left_out(kLeftWithoutValue);
    if (is_type(survey_type, db::SurveyType::DownholePolePole) && !vp.is_null() &&
        vp.as_double() <= 0)
      return left_out(kLeftVoltageNotPositive);
    if (!place_electrodes(survey_type)) return left_out(kLeftWithoutHolePosition);
    if (!passes_clip()) return left_out(kLeftOutsideClip);
    if (!passes_depths()) return left_out(kLeftBelowSurface);
    if (!usable_factor()) return left_out(kLeftWithoutGeometricTerm);
    if (is_type(survey_type, db::SurveyType::DownholePolePole) && o_.combine_reciprocals == 1 &&
        !(e_.C1.depth >= 0 && e_.P1.depth >= 0) && e_.C1.depth < e_.P1.depth) {
      swap_electrodes(e_);
      if (rules_.labels_follow_reciprocal_exchange) {
        std::swap(first_, second_);
      } else {
        first_ = receiver_labels(f_);
        second_ = transmitter_labels(f_);
      }
    }
    const int32_t k = record_for_row(survey_type);
    OutputReadingRecord& r = output_record(state_, k);
    fill_record(r, survey_type);
    const bool reciprocal = is_type(survey_type, db::SurveyType::DownholePolePole) &&
                            o_.output_average == 1 && o_.combine_reciprocals == 1;
    add_voltage(r, reciprocal, current, vp);
    if (add_resistivity(r, use_res, rho) && !vp.is_null())
      add_normalised_voltage(r, reciprocal, vp.as_double() / current.as_double());
    add_ip(r, use_ip, current, vp);
    return k;
  }

  // The row is left out of the records, for the reason the end message gives.
  int32_t left_out(std::string_view reason) {
    out_.left_out.left_out(LeftOutItems::Readings, reason);
    return -1;
  }

  // Steps of the geometry: positions, remote electrodes, labels and the transform.
  bool place_electrodes(int32_t survey_type) {
    const auto working = electrodes_of(e_);
    for (std::size_t i = 0; i < working.size(); ++i) {
      OutputElectrode& e = *working[i];
      e.station = db::field_value_or_null(f_.value(electrode(C::Station, i)));
      e.depth = f_.number_or(electrode(C::Depth, i), 0);
      if (drillholes_) continue;
      e.x = f_.number_or(electrode(map_ ? C::MapX : C::X, i), 0);
      e.y = f_.number_or(electrode(map_ ? C::MapY : C::Y, i), 0);
      e.z = o_.use_elevations == 1 ? f_.number_or(electrode(C::Z, i), -1.0e32) : 0;
    }
    if (drillholes_) {
      int16_t do_point = -1;
      get_drillhole_locations(main_, e_, do_point, state_.drillhole_lines, o_);
      // A hole electrode without a stored position would take another reading's place.
      if (do_point == 0) return false;
    }
    const bool pole_tx = pole_transmitter_array(survey_type);
    const bool pole_rx = pole_receiver_array(survey_type);
    const bool ignore_fixed = c_.ignore_fixed_electrodes != 0;
    if (pole_tx &&
        ((near(e_.C2.station, kRemoteStation) && e_.C1.station != e_.C2.station) || ignore_fixed))
      e_.C2 = e_.C1;
    if (pole_rx &&
        ((near(e_.P2.station, kRemoteStation) && e_.P1.station != e_.P2.station) || ignore_fixed))
      e_.P2 = e_.P1;
    if (swap_) {
      first_ = receiver_labels(f_);
      second_ = transmitter_labels(f_);
      swap_electrodes(e_);
    } else {
      first_ = transmitter_labels(f_);
      second_ = receiver_labels(f_);
    }
    if (ignore_fixed) {
      LineLabelSet& tx = swap_ ? second_ : first_;
      LineLabelSet& rx = swap_ ? first_ : second_;
      if (pole_tx) copy_first_line(tx);
      if (pole_rx) copy_first_line(rx);
    }
    if (c_.use_output_transform) {
      for (OutputElectrode* e : working)
        geometry::apply_point_transform(c_.output_transform, geometry::transform_forward, e->x,
                                        e->y, e->z);
    }
    return true;
  }

  // Whether the reading's C2 (`transmitter`) or P2 is the remote electrode of its pole
  // array, standing elsewhere than its partner.
  bool remote_second_electrode(int32_t survey_type, bool transmitter) const {
    return transmitter ? pole_transmitter_array(survey_type) && !(e_.C2 == e_.C1)
                       : pole_receiver_array(survey_type) && !(e_.P2 == e_.P1);
  }

  static void copy_first_line(LineLabelSet& s) {
    s.Line2 = s.Line;
    s.Line2Number = s.LineNumber;
  }

  // Whether the electrodes are clipped to the area (the plot points may be in the query).
  bool electrode_clip() const { return o_.clip_to_limits && o_.clip_rx_electrodes && !drillholes_; }

  bool passes_clip() const {
    if (!electrode_clip()) return true;
    const auto inside = [this](const OutputElectrode& e) {
      return std::abs(e.x - clip_centre_x_) <= clip_half_width_ &&
             std::abs(e.y - clip_centre_y_) <= clip_half_height_;
    };
    if (rules_.clip_every_electrode && (!inside(e_.C1) || !inside(e_.C2))) return false;
    return inside(e_.P1) && inside(e_.P2);
  }

  bool passes_depths() const {
    if (o_.use_downhole_depths != 0) return true;
    return e_.C1.depth <= 0 && e_.C2.depth <= 0 && e_.P1.depth <= 0 && e_.P2.depth <= 0;
  }

  bool usable_factor() const {
    const double g = db::calculate_geometric_factor(e_.P1.x, e_.P1.y, e_.P1.depth, e_.P2.x, e_.P2.y,
                                                    e_.P2.depth, e_.C1.x, e_.C1.y, e_.C1.depth,
                                                    e_.C2.x, e_.C2.y, e_.C2.depth);
    return std::abs(g) >= kSmallestFactor;
  }

  int32_t record_for_row(int32_t survey_type) {
    int32_t& n = out_.numOutputData;
    if (n > 0 && o_.output_average != 0 && same_geometry(output_record(state_, n), e_)) return n;
    if (static_cast<std::size_t>(n) + 1 > state_.output_readings.size())
      state_.output_readings.resize(state_.output_readings.size() + kRecordGrowth);
    // The remote electrode of a pole array, far off or not, is no part of the surveyed
    // ground the mesh covers.
    const bool c2_remote = remote_second_electrode(survey_type, true);
    const bool p2_remote = remote_second_electrode(survey_type, false);
    for (const OutputElectrode* e : {&e_.C1, &e_.C2, &e_.P1, &e_.P2}) {
      if ((e == &e_.C2 && c2_remote) || (e == &e_.P2 && p2_remote)) continue;
      calc_minmax(e->x, out_.xmin, out_.xmax);
      calc_minmax(e->y, out_.ymin, out_.ymax);
      calc_minmax(e->z, out_.zmin, out_.zmax);
    }
    ++n;
    output_record(state_, n) = OutputReadingRecord{};
    return n;
  }

  void fill_record(OutputReadingRecord& r, int32_t survey_type) {
    r.DataType = static_cast<int32_t>(f_.number_or(C::DataType, 0));
    r.SurveyType = survey_type;
    r.DownholeDataType = kestrine::base::round_half_even_to_int32(
        db::field_value_or_null(f_.value(C::DownholeDataType)));
    r.UseRes = r.UseIP = r.UseReading = -1;
    r.TxLine = first_.Line;
    r.TxLineNumber = first_.LineNumber;
    r.Tx2Line = first_.Line2;
    r.Tx2LineNumber = first_.Line2Number;
    r.RxLine = second_.Line;
    r.RxLineNumber = second_.LineNumber;
    r.Rx2Line = second_.Line2;
    r.Rx2LineNumber = second_.Line2Number;
    r.C1 = e_.C1.station, r.C2 = e_.C2.station, r.P1 = e_.P1.station, r.P2 = e_.P2.station;
    r.C1Depth = e_.C1.depth, r.C2Depth = e_.C2.depth;
    r.P1Depth = e_.P1.depth, r.P2Depth = e_.P2.depth;
    r.C1X = e_.C1.x, r.C2X = e_.C2.x, r.P1X = e_.P1.x, r.P2X = e_.P2.x;
    r.C1Y = e_.C1.y, r.C2Y = e_.C2.y, r.P1Y = e_.P1.y, r.P2Y = e_.P2.y;
    r.C1Z = stored_z(e_.C1.z), r.C2Z = stored_z(e_.C2.z);
    r.P1Z = stored_z(e_.P1.z), r.P2Z = stored_z(e_.P2.z);
    for (const double depth : {r.C1Depth, r.C2Depth, r.P1Depth, r.P2Depth}) {
      const float d = static_cast<float>(depth);
      if (d < out_.depthMin) out_.depthMin = d;
      if (d > out_.depthMax) out_.depthMax = d;
    }
  }

  // The row's value; a Null ends the run naming the reading.
  double required(const Value& v, const char* column) {
    if (v.is_null()) throw std::runtime_error(null_field_message(main_, column));
    return v.as_double();
  }

  // `reciprocal`: the row is of a downhole pole-pole pair whose reciprocals combine.
  void add_voltage(OutputReadingRecord& r, bool reciprocal, const Value& current, const Value& vp) {
    if (vp.is_null()) return;
    const double i = required(current, "TransmitterCurrent");
    const double v = vp.as_double();
    if (reciprocal && r.VpCount == 1) {
      // Of a reciprocal pair the reading with the smaller ratio gives the voltage.
      if (v / i < r.Vp / r.Current) {
        r.Current = static_cast<float>(i);
        r.Vp = v;
      }
      return;
    }
    ++r.VpCount;
    r.Current += static_cast<float>(i);
    r.Vp += v;
  }

  // The reading's own ratio, as its resistivity joins the record; the voltage summed
  // above takes in readings whose resistivity was rejected.
  static void add_normalised_voltage(OutputReadingRecord& r, bool reciprocal, double ratio) {
    if (reciprocal && r.NormalisedVpCount == 1) {
      r.NormalisedVp = std::min(r.NormalisedVp, ratio);
      return;
    }
    ++r.NormalisedVpCount;
    r.NormalisedVp += ratio;
  }

  // True when the row's resistivity went into the record.
  bool add_resistivity(OutputReadingRecord& r, int16_t use_res, const Value& rho) {
    // An unset resistivity (below -9990) beside a valid voltage is no value to average.
    if (rho.is_null() || !use_res || rho.as_double() < -9990) return false;
    ++r.ResCount;
    r.Resistivity += rho.as_double();
    const Value error = f_.value(C::ApparentResistivityError);
    if (!error.is_null() && error.as_double() > 0) {
      ++r.ResErrorCount;
      r.ResError += error.as_double();
    }
    append_id(r.ResReadingIDs, state_.selected_row_ids.back());
    return true;
  }

  void add_ip(OutputReadingRecord& r, int16_t use_ip, const Value& current, const Value& vp) {
    if (!use_ip || c_.resistivity_only) return;
    processing::DecayOutputs unused;
    const ReadingChargeability c =
        export_chargeability(main_, decay_columns_, f_, c_.mx_interval(), o_.output_emc, 0, unused);
    const float mx = c.mx, total = c.total;
    const bool frequency =
        c_.condition.current_data_type == db::code(db::DataType::FrequencyDomain);
    double value = frequency && o_.fundamental_cr_data == 1 ? total : mx;
    // The no-value marker is tested before the conversion, which would turn it into a
    // value.
    const bool valid = value > -9999;
    if (valid && rules_.secondary_voltages && o_.output_secondary == 1)
      value =
          value * required(vp, "PrimaryVoltage") / required(current, "TransmitterCurrent") / 1000;
    // "Only output positive Mx" passes over a chargeability of 0 or less unless the
    // repeats are averaged; the record remembers it for the end message's reason.
    const bool taken = value > 0 || o_.positive_mx_only == 0 || o_.output_average == 1;
    if (valid && !taken) r.IPNotPositive = -1;
    if (valid && taken) {
      ++r.IPCount;
      r.Mx += value;
      const Value error = f_.value(C::MxError);
      if (!error.is_null() && error.as_double() > 0) {
        ++r.MxErrorCount;
        r.MxError += error.as_double();
      }
    }
    append_id(r.IPReadingIDs, state_.selected_row_ids.back());
  }

  const SelectionChoices& c_;
  const SelectionRules& rules_;
  SelectionResult& out_;
  const OutputOptions& o_;
  OutputSelectionState& state_;
  const bool swap_;
  NodeUseFlags tree_flags_;
  Recordset main_;
  // The columns the decay engine reads, found once for the walk.
  db::FieldOrder decay_columns_;
  // The columns of main_, found on the first row.
  ReadingColumns f_;
  // The electrodes' map positions are read, else their local positions.
  bool map_ = false;
  bool drillholes_ = false;
  WorkingElectrodes e_;
  LineLabelSet first_, second_;
  int32_t taken_ = 0;  // rows that went into a record
  double clip_centre_x_ = 0, clip_half_width_ = 0, clip_centre_y_ = 0, clip_half_height_ = 0;
};

// The counts after the rows were read; false when nothing may be written (the message
// was shown).
bool count_valid_records(const OutputSelectionState& selection, const SelectionChoices& choices,
                         SelectionResult& out) {
  if (out.numOutputData == 0) {
    kestrine::prompt::message_box("There is no data satisfying your selection criteria" +
                                  out.left_out.text());
    return false;
  }
  out.numres = out.numip = 0;
  for (int32_t k = 1; k <= out.numOutputData; ++k) {
    const OutputReadingRecord& r = output_record(selection, k);
    if (r.VpCount > 0 && r.ResCount > 0) ++out.numres;
    if (r.VpCount > 0 && r.IPCount > 0) ++out.numip;
  }
  if (out.numres == 0 && out.numip == 0) {
    kestrine::prompt::message_box("There is no valid data satisfying your selection criteria");
    return false;
  }
  if (choices.resistivity_only && out.numres == 0) {
    kestrine::prompt::message_box(
        "There is no valid resistivity data satisfying your selection criteria");
    return false;
  }
  out.numResTot = out.numres;
  out.numIPTot = out.numip;
  return true;
}

// A secondary voltage takes the sign of its record's geometric term.
void sign_secondary_voltages(OutputSelectionState& selection, int32_t count) {
  for (int32_t k = 1; k <= count; ++k) {
    OutputReadingRecord& r = output_record(selection, k);
    if (!r.UseIP) continue;
    const double g =
        db::calculate_geometric_factor(r.P1X, r.P1Y, r.P1Depth, r.P2X, r.P2Y, r.P2Depth, r.C1X,
                                       r.C1Y, r.C1Depth, r.C2X, r.C2Y, r.C2Depth);
    r.Mx = g >= 0 ? std::abs(r.Mx) : -std::abs(r.Mx);
  }
}

}  // namespace

SelectionQueries output_selection_queries(const SelectionChoices& choices,
                                          const OutputOptions& options) {
  const std::string nodes = selection_node_part(choices.tree);
  return {selection_condition(choices.condition, options), {}, nodes, {}, nodes};
}

BoundCondition chosen_line_condition(const SelectionChoices& choices) {
  if (!choices.chosen_line) return {};
  return {" AND TxLine = ? AND RxLine = ?",
          {Value(choices.chosen_line->tx_line), Value(choices.chosen_line->rx_line)}};
}

void count_selection_census(LeftOutTally& tally, const SelectionChoices& choices,
                            const OutputOptions& options, const SelectionQueries& queries,
                            const BoundCondition& line) {
  // The nodes and the line chosen, as the queries take them; then the window's
  // conditions, and the clip of the plot points where the queries have it.
  BoundCondition chosen = line;
  chosen.text = std::string(kestrine::base::trim_blanks(chosen.text));
  if (chosen.text.starts_with("AND ")) chosen.text.erase(0, 4);
  if (const std::string nodes = checked_node_ids(choices.tree); !nodes.empty())
    chosen.text = "Owner IN(" + nodes + ")" + (chosen.text.empty() ? "" : " AND " + chosen.text);
  std::vector<SelectionStep> steps = selection_condition_steps(choices.condition, options);
  add_selection_step(steps, kLeftOutsideClip, queries.main_clip);
  count_selection_steps(tally, chosen, steps);
}

bool run_output_selection(OutputSelectionState& state, const SelectionChoices& choices,
                          const OutputOptions& options, const SelectionQueries& chosen,
                          const SelectionRules& rules, SelectionResult& result) {
  result = SelectionResult{};
  state.output_reading_count = 0;
  // The line the window's Line Number list chose, as the 2-D writers take it.
  const BoundCondition line = chosen_line_condition(choices);
  SelectionQueries queries = chosen;
  queries.condition += line.text;
  queries.values.insert(queries.values.end(), line.values.begin(), line.values.end());
  count_selection_census(result.left_out, choices, options, queries, line);
  Selection selection(state, choices, options, rules, result);
  if (!selection.prepare(queries)) return false;
  selection.read_rows();
  if (!count_valid_records(state, choices, result)) {
    result.numOutputData = 0;
    return false;
  }
  finalise_output_records(state, result.numOutputData, choices.resistivity_only, options);
  if (rules.secondary_voltages && options.output_secondary == 1)
    sign_secondary_voltages(state, result.numOutputData);
  state.output_reading_count = result.numOutputData;
  result.stored_default_errors = write_back_assigned_errors(state);
  return true;
}

void select_output_dataset(OutputSelectionState& selection, const SelectionChoices& choices,
                           const OutputOptions& options, FileValues files,
                           SelectionResult& result) {
  try {
    run_output_selection(selection, choices, options, output_selection_queries(choices, options),
                         SelectionRules{.file_values = files}, result);
  } catch (const std::exception& e) {
    result.numOutputData = 0;
    selection.output_reading_count = 0;
    kestrine::errors::show_error("An error occurred while slecting the data for output: ", e);
  }
}

}  // namespace orvex::output
