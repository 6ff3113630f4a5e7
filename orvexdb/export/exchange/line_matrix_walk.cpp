#include "export/exchange/line_matrix_walk.h"

#include "base/angles.h"
#include "export/export_chargeability.h"
#include "export/output_options.h"
#include "export/reading_columns.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/selection/station_order.h"
#include "export/selection/use_flags.h"

#include "db/readings/geometric_factor.h"
#include "db/readings/reading_data_blob.h"
#include "db/readings/survey_types.h"
#include "dao/transaction.h"
#include "db/survey_database.h"
#include "processing/decay/decay_engine.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_merge.h"
#include "util/math/sorted_search.h"
#include "util/runtime/event_pump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvex::output {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr double kPi = kestrine::base::pi_as_stored;
constexpr double kRemoteStation = -99999;
constexpr float kMissing = -9999.0f;
using C = ReadingColumn;

struct WalkElectrode {
  double station = 0, x = 0, y = 0, z = 0, depth = 0;
};

// Rounds to the nearest multiple of 1/scale, an exact half to the even one.
double rounded_at(double value, double scale) {
  const double scaled = std::nearbyint(value * scale);
  // Beyond the range of the integer the value keeps its digits.
  if (!(std::abs(scaled) < 2147483647.0)) return value;
  return static_cast<double>(static_cast<int32_t>(scaled)) / scale;
}

bool is(int32_t stored, db::SurveyType type) { return stored == db::code(type); }

LineDataMatrix& matrix_of(const LineMatrixContext& ctx) {
  if (ctx.matrix == nullptr) throw std::logic_error("the line walk has no data matrix");
  return *ctx.matrix;
}

class LineWalk {
 public:
  LineWalk(Recordset& rs, const LineMatrixContext& ctx, const std::string& Rxch, int32_t numWin,
           int32_t& indDataType, processing::DecayOutputs& output_data, int32_t& ndata,
           int32_t& nTxLoc)
      : rs_(rs),
        cols_(rs),
        ctx_(ctx),
        m_(matrix_of(ctx)),
        o_(ctx.options),
        rxch_(Rxch),
        num_win_(numWin),
        ind_data_type_(indDataType),
        output_data_(output_data),
        ndata_(ndata),
        ntxloc_(nTxLoc),
        windows_(processing::current_window_set()),
        tree_(db::survey_database().database) {}

  void run() {
    if (rs_.IsEOF() && rs_.IsBOF()) return;
    // A dynaset fetches each row as it is reached: one read transaction for the line
    // spares a lock of the file a row.
    kestrine::dao::Transaction reading(db::survey_database().database);
    rs_.MoveFirst();
    util::PacedYield yield;
    for (; !rs_.IsEOF(); rs_.MoveNext()) {
      if (ctx_.windows_tally != nullptr) ctx_.windows_tally->add(cols_);
      read_row();
      if (ctx_.show_count) ctx_.show_count(ndata_);
      yield();
    }
    reading.commit();
    if (by_stations_) set_line_order(m_, stations_.order());
  }

 private:
  bool tem() const { return is(ctx_.survey_type, db::SurveyType::Tem); }
  bool rip() const { return is(ctx_.survey_type, db::SurveyType::Rip); }
  bool csem() const { return is(ctx_.survey_type, db::SurveyType::Csem); }
  bool frequency_output() const {
    return ctx_.data_type == db::code(db::DataType::FrequencyDomain);
  }
  int32_t window_count() const { return m_.window_count; }

  void read_row() {
    int16_t use_data = 0, use_res = 0, use_ip = 0;
    set_use_flags(cols_, o_, use_data, use_res, use_ip, tree_);
    if (!((use_data && (use_res || use_ip)) || o_.output_flag_values))
      return left_out(kLeftNotInUse);
    if (!passes_value_tests(use_ip)) return;
    read_positions();
    if (o_.clip_to_limits && !inside_clip()) return left_out(kLeftOutsideClip);
    if (tem() && cols_.number(C::NumSamples) > window_count()) {
      // The reading does not fit the output windows; the run reports how many.
      if (ctx_.tem_readings_left_out != nullptr) ++*ctx_.tem_readings_left_out;
      return;
    }
    LineEntry& e = entry_for_row();
    copy_fields(e);
    if (tem()) {
      copy_tem(e);
    } else {
      add_values(e, use_data, use_res, use_ip);
    }
    add_elevations(e);
    ++ndata_;
  }

  void left_out(std::string_view reason) const {
    if (ctx_.left_out != nullptr) ctx_.left_out->left_out(LeftOutItems::Readings, reason);
  }

  bool passes_value_tests(int16_t use_ip) {
    if (tem()) {
      if (use_ip == 0) left_out(kLeftNotInUse);
      return use_ip != 0;
    }
    double current = 0;
    if (cols_.read(C::TransmitterCurrent, current) && current <= 0) {
      left_out(kLeftWithoutCurrent);
      return false;
    }
    double vp = 0, rho = 0;
    if (cols_.read(C::PrimaryVoltage, vp) && cols_.read(C::ApparentResistivity, rho) &&
        vp < -9990 && rho < -9990) {
      left_out(kLeftWithoutValue);
      return false;
    }
    if (frequency_output() && num_win_ == 0) {
      std::int32_t set = 0;
      if (cols_.read(C::TimeWindows, set) && set != windows_.ID) {
        left_out(kLeftOtherWindowSet);
        return false;
      }
    }
    return true;
  }

  void read_positions() {
    const bool map = o_.coordinate_mode == 1;
    for (std::size_t i = 0; i < 4; ++i) {
      WalkElectrode& e = electrodes_[i];
      e.station = cols_.number(electrode(C::Station, i));
      e.x = cols_.number(electrode(map ? C::MapX : C::X, i));
      e.y = cols_.number(electrode(map ? C::MapY : C::Y, i));
      e.depth = cols_.number(electrode(C::Depth, i));
      double id = 0;
      // A downhole electrode's elevation is its depth below the surface.
      e.z = (cols_.read(electrode(C::ElectrodeID, i), id) && id <= 0)
                ? cols_.number(electrode(C::Z, i))
                : -e.depth;
    }
    WalkElectrode& c1 = electrodes_[0];
    WalkElectrode& c2 = electrodes_[1];
    WalkElectrode& p1 = electrodes_[2];
    WalkElectrode& p2 = electrodes_[3];
    const bool pole_pole = is(ctx_.survey_type, db::SurveyType::PolePole);
    const bool fixed = ctx_.ignore_fixed_electrodes != 0;
    if ((std::abs(c2.station - kRemoteStation) <= 0.1 || fixed) &&
        (pole_pole || is(ctx_.survey_type, db::SurveyType::PoleDipole)))
      c2 = c1;
    if (((std::abs(p2.station - kRemoteStation) <= 0.1 && p1.station != p2.station) || fixed) &&
        (pole_pole || is(ctx_.survey_type, db::SurveyType::DipolePole)))
      p2 = p1;
  }

  // The clip box is drawn on the site map, which shows the transformed positions when the
  // output transform is on; the positions are tested in the same system.
  bool inside_clip_point(double x, double y) const {
    if (ctx_.use_output_transform) {
      double z = 0;
      geometry::apply_point_transform(ctx_.output_transform, geometry::transform_forward, x, y, z);
    }
    return std::abs(x - ctx_.clip_centre_x) <= ctx_.clip_half_width &&
           std::abs(y - ctx_.clip_centre_y) <= ctx_.clip_half_height;
  }

  bool inside_clip() {
    if (o_.clip_rx_electrodes)
      return inside_clip_point(electrodes_[2].x, electrodes_[2].y) &&
             inside_clip_point(electrodes_[3].x, electrodes_[3].y);
    double x = 0, y = 0;
    plot_point(x, y);
    return inside_clip_point(x, y);
  }

  // The plot point in the output system; a TEM reading without one lies outside.
  void plot_point(double& x, double& y) {
    if (tem() && (cols_.is_null(C::PlotPointX) || cols_.is_null(C::PlotPointY))) {
      x = y = -1.0e300;
      return;
    }
    x = cols_.number(C::PlotPointX);
    y = cols_.number(C::PlotPointY);
    if (o_.coordinate_mode == 1 && !cols_.is_null(C::MapPlotPointX)) {
      x = cols_.number(C::MapPlotPointX);
      y = cols_.number(C::MapPlotPointY);
    }
  }

  std::vector<double> keys_of_row() {
    if (rip()) return {cols_.number(C::RxLineNumber), electrodes_[2].station};
    return {electrodes_[0].station, electrodes_[1].station, electrodes_[2].station,
            electrodes_[3].station};
  }
  static std::vector<double> keys_of_entry(const LineEntry& e, bool by_line) {
    if (by_line) return {e.RxLineNumber, e.P1};
    return {e.C1, e.C2, e.P1, e.P2};
  }

  // The entry the row goes into: a new one, or the entry of its stations when averaging.
  LineEntry& entry_for_row() {
    // TEM readings follow one another; RIP stations are ordered by line and component.
    if (tem() || rip()) by_stations_ = false;
    if (by_stations_) {
      const StationOrder::Key key{0,
                                  {electrodes_[0].station, electrodes_[1].station,
                                   electrodes_[2].station, electrodes_[3].station}};
      if (const std::optional<StationOrder::Place> at = stations_.find(key))
        return entry_by_stations(key, *at);
      // From here on the walk keeps the order.
      set_line_order(m_, stations_.order());
      by_stations_ = false;
    }
    bool is_new = false;
    const int32_t p = place(is_new);
    return is_new ? insert_line_entry(m_, p) : entry_at_position(m_, p);
  }

  // The walk's result from the station order (see place()).
  LineEntry& entry_by_stations(const StationOrder::Key& key, const StationOrder::Place& at) {
    bool before_same = false;
    if (at.same != 0) {
      const bool other_component =
          csem() && cols_.text_or_empty(C::Component) != line_entry(m_, at.same).Component;
      if (!other_component) {
        if (o_.output_average != 0) return line_entry(m_, at.same);
        before_same = true;
      }
    } else if (at.new_first_station) {
      ++ntxloc_;
    }
    const int32_t entry = add_line_entry(m_);
    stations_.insert(key, at, entry, before_same);
    return line_entry(m_, entry);
  }

  // The position in the line order and whether the row starts an entry there.
  int32_t place(bool& is_new) {
    const LineDataMatrix& m = m_;
    is_new = true;
    if (ndata_ == 0 || m.line_entry_count == 0) return 1;
    if (tem()) return m.line_entry_count + 1;
    const std::vector<double> row = keys_of_row();
    const std::string component = cols_.text_or_empty(C::Component);
    // Only the entry's key lies within the tolerance of a row's key, from below.
    for (int32_t q = m.line_entry_count; q >= 1; --q) {
      const LineEntry& e = entry_at_position(m, q);
      const std::vector<double> keys = keys_of_entry(e, rip());
      bool below = false;
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (row[k] > keys[k]) {
          if (k == 0 && !rip()) ++ntxloc_;
          return q + 1;
        }
        if (keys[k] - kStationKeyTolerance >= row[k]) {
          below = true;
          break;
        }
      }
      if (below) continue;
      if (csem() && component != e.Component) return q + 1;
      // A station's components are entries of their own, in the order of their names,
      // so its repeats average by component.
      if (rip() && component != e.Component) {
        if (component > e.Component) return q + 1;
        continue;
      }
      // Without averaging a repeat takes its entry's place, the entry moving up.
      is_new = o_.output_average == 0;
      return q;
    }
    return 1;
  }

  void copy_fields(LineEntry& e) {
    const std::array<double*, 4> stations{&e.C1, &e.C2, &e.P1, &e.P2};
    const std::array<double*, 4> xs{&e.C1X, &e.C2X, &e.P1X, &e.P2X};
    const std::array<double*, 4> ys{&e.C1Y, &e.C2Y, &e.P1Y, &e.P2Y};
    const std::array<double*, 4> zs{&e.C1Z, &e.C2Z, &e.P1Z, &e.P2Z};
    const std::array<double*, 4> depths{&e.C1Depth, &e.C2Depth, &e.P1Depth, &e.P2Depth};
    for (std::size_t i = 0; i < 4; ++i) {
      *stations[i] = electrodes_[i].station;
      *xs[i] = electrodes_[i].x;
      *ys[i] = electrodes_[i].y;
      *zs[i] = electrodes_[i].z;
      *depths[i] = electrodes_[i].depth;
    }
    const LineEntryFields& wanted = ctx_.fields;
    if (wanted.map_positions && !cols_.is_null(C::MapC1X)) {
      const std::array<double*, 8> map{&e.MapC1X, &e.MapC2X, &e.MapP1X, &e.MapP2X,
                                       &e.MapC1Y, &e.MapC2Y, &e.MapP1Y, &e.MapP2Y};
      for (std::size_t i = 0; i < map.size(); ++i)
        *map[i] = cols_.number(electrode(i < 4 ? C::MapX : C::MapY, i % 4));
    }
    cols_.text_into(C::TxLine, e.TxLine);
    e.TxLineNumber = cols_.number(C::TxLineNumber);
    cols_.text_into(C::RxLine, e.RxLine);
    e.RxLineNumber = cols_.number(C::RxLineNumber);
    const bool first_lines_twice =
        ctx_.ignore_fixed_electrodes != 0 && (is(ctx_.survey_type, db::SurveyType::PolePole) ||
                                              is(ctx_.survey_type, db::SurveyType::PoleDipole));
    if (first_lines_twice) {
      e.Tx2Line = e.TxLine, e.Tx2LineNumber = e.TxLineNumber;
      e.Rx2Line = e.RxLine, e.Rx2LineNumber = e.RxLineNumber;
    } else {
      // Most readings have no second line: its label is then empty.
      cols_.text_or_empty_into(C::Tx2Line, e.Tx2Line);
      e.Tx2LineNumber = cols_.number_or(C::Tx2LineNumber, 0);
      cols_.text_or_empty_into(C::Rx2Line, e.Rx2Line);
      e.Rx2LineNumber = cols_.number_or(C::Rx2LineNumber, 0);
    }
    if (wanted.dipoles) {
      cols_.read(C::TxDipole, e.TxDipole);
      if (!cols_.read(C::RxDipole, e.RxDipole))
        e.RxDipole = static_cast<float>(std::abs(cols_.number(C::P2) - cols_.number(C::P1)));
    }
    if (wanted.times) {
      e.TxFreq = static_cast<float>(cols_.number_or(C::TxFreq, 0.125));
      e.ReadingDateTime = cols_.number(C::ReadingDateTime);
    }
    if (wanted.levels) {
      e.PlotPoint = cols_.number(C::PlotPoint);
      e.PseudoDepth = rounded_at(cols_.number(C::PseudoDepth), 10);
      e.NLevel = rounded_at(cols_.number(C::NLevel), 100);
    }
    // The plot point positions are read by every format: a survey whose plot points were
    // never placed is refused, not written.
    if (!tem()) {
      e.PlotPointX = cols_.number(C::PlotPointX);
      e.PlotPointY = cols_.number(C::PlotPointY);
      if (cols_.is_null(C::MapPlotPointX)) {
        e.MapPlotPointX = e.PlotPointX;
        e.MapPlotPointY = e.PlotPointY;
      } else {
        e.MapPlotPointX = cols_.number(C::MapPlotPointX);
        e.MapPlotPointY = cols_.number(C::MapPlotPointY);
      }
    }
    if (rip() || csem() || tem()) e.Component = cols_.text_or_empty(C::Component);
    if (rip()) {
      e.Dipole = static_cast<float>(cols_.number(C::Dipole));
      e.RxOffsetX = static_cast<float>(cols_.number(C::RxOffsetX));
      e.RxOffsetY = static_cast<float>(cols_.number(C::RxOffsetY));
    }
    if (csem()) e.UNIXTime = cols_.number(C::UNIXTime);
    if (wanted.repeat_count) e.RepeatCount = cols_.whole_number(C::RepeatCount);
    e.DataType = cols_.whole_number(C::DataType);
    e.SurveyType = static_cast<int32_t>(cols_.number_or(C::SurveyType, 0));
    ind_data_type_ = e.DataType;
    if (NLevelList* levels = ctx_.n_levels; levels && wanted.levels)
      util::add_unique_sorted_value(false, levels->n_level_count, levels->n_level_values,
                                    levels->n_level_occurrences, e.NLevel);
  }

  void copy_tem(LineEntry& e) {
    e.SamplesPerSecond = cols_.single(C::SamplesPerSecond);
    e.ReadingChannel = cols_.whole_number(C::ReadingChannel);
    e.NumSamples = cols_.whole_number(C::NumSamples);
    e.TransmitterCurrent = cols_.single(C::TransmitterCurrent);
    e.TxFreq = cols_.single(C::TxFreq);
    e.Gain = cols_.single(C::Gain);
    e.RampWidth = cols_.single(C::RampWidth);
    e.CurrentCount = 1;
    const int32_t m = e.NumSamples;
    if (m <= 0) return;
    const Value& data = cols_.required(C::ReadingData);
    const kestrine::dao::Bytes& blob = data.as_bytes();
    if (e.SamplesPerSecond > 0) {
      std::vector<float> samples;
      if (!db::decode_samples(blob, m, samples))
        throw std::runtime_error("The time series of reading " +
                                 std::to_string(cols_.value(C::ReadingID).as_long()) +
                                 " does not hold its samples");
      for (int32_t i = 1; i <= m; ++i)
        e.window_table(i, 1) = samples[static_cast<std::size_t>(i - 1)];
    } else {
      db::DecayMatrix decay;
      if (!db::decode_decay(blob, m, decay))
        throw std::runtime_error("The decay of reading " +
                                 std::to_string(cols_.value(C::ReadingID).as_long()) +
                                 " does not hold its windows");
      for (int32_t i = 1; i <= m; ++i) e.window_table(i, 1) = decay.at(4, i);
    }
  }

  void add_values(LineEntry& e, int16_t use_data, int16_t use_res, int16_t use_ip) {
    const float current = cols_.single(C::TransmitterCurrent);
    ++e.CurrentCount;
    e.TransmitterCurrent += current;
    double rho = 0, vp = 0;
    if (cols_.read(C::ApparentResistivity, rho) && cols_.read(C::PrimaryVoltage, vp) &&
        (o_.output_average == 0 || use_res))
      add_voltage(e, current, rho, vp);
    // Without averaging the entry is this one row, and its flags are the row's whatever
    // its IP holds: a reading whose IP alone is rejected stays a used resistivity.
    if (o_.output_average == 0) {
      e.UseReading = use_data;
      e.UseRes = use_res;
      e.UseIP = use_ip;
    }
    if (ctx_.resistivity_only) return;
    if (use_ip || o_.output_flag_values) add_ip(e);
  }

  void add_voltage(LineEntry& e, float current, double rho, double vp) {
    ++e.VpCount;
    if (missing_voltage(vp))
      ++e.MissingVpCount;
    else
      e.PrimaryVoltage += vp;
    e.SD += cols_.number(C::SD);
    e.SelfPotential += cols_.number(C::SelfPotential);
    if (ctx_.fields.decay_measures) {
      e.TelluricAmplitude += cols_.number(C::TelluricAmplitude);
      e.RateOfDecay += cols_.number(C::RateOfDecay);
      e.AreaOfDecay += cols_.number(C::AreaOfDecay);
      double cr = 0;
      if (cols_.read(C::ContactResistance, cr)) {
        ++e.CRxCount;
        e.ContactResistance += cr;
      }
      if (float tau = 0; cols_.read(C::Tau, tau)) e.Tau += tau;
    }
    if (rho <= -999) return;
    // The resistivity is formed again from the voltage: without one there is none to
    // form, and the missing-value marker must not pass for a voltage.
    if (missing_voltage(vp)) {
      ++e.ResNoVoltageCount;
      return;
    }
    ++e.ResCount;
    const WalkElectrode& c1 = electrodes_[0];
    const WalkElectrode& c2 = electrodes_[1];
    const WalkElectrode& p1 = electrodes_[2];
    const WalkElectrode& p2 = electrodes_[3];
    const double k = db::calculate_geometric_factor(p1.x, p1.y, p1.depth, p2.x, p2.y, p2.depth,
                                                    c1.x, c1.y, c1.depth, c2.x, c2.y, c2.depth);
    if (current > 0 && k != 0) {
      const bool frequency =
          cols_.whole_number(C::DataType) == db::code(db::DataType::FrequencyDomain);
      const double divisor = frequency ? 2 * k / (kPi * kPi) : k / (2 * kPi);
      e.FormedResistivity += std::abs((vp / current) / divisor);
    } else {
      e.FormedResistivity += rho;
    }
    if (!ctx_.fields.models_and_errors) return;
    add_counted(C::ApparentResistivityModel, 0, e.ResModelCount, e.ApparentResistivityModel);
    add_counted(C::ApparentResistivityError, 0, e.ResErrorCount, e.ApparentResistivityError);
  }

  // Adds the column to the sum, and counts it, when it is not Null and above `above`.
  void add_counted(ReadingColumn column, double above, int32_t& count, double& sum) {
    double v = 0;
    if (!cols_.read(column, v) || !(v > above)) return;
    ++count;
    sum += v;
  }

  bool accepted(double mx) const {
    if (mx <= -9999) return false;
    return !(mx <= 0 && o_.positive_mx_only && o_.output_average != 1 && !o_.output_flag_values);
  }

  void add_ip(LineEntry& e) {
    double mx = 0;
    if (o_.output_inversion_results) {
      mx = cols_.number_or(C::Mx, -99999);
    } else {
      const ReadingChargeability c = export_chargeability(
          rs_, decay_columns_, cols_, {windows_.MxStart, windows_.MxEnd, ctx_.readings_own_windows},
          o_.output_emc, window_count(), output_data_);
      const float m = c.mx, total = c.total;
      const double stored_mx = cols_.number_or(C::Mx, -99999);
      const double stored_total = cols_.number_or(C::TotalChargeability, -99999);
      mx = m;
      double t = total;
      if (mx <= -9999 && stored_mx > -9999) mx = stored_mx;
      if (t <= -9999 && stored_total > -9999) t = stored_total;
      if (frequency_output() && o_.fundamental_cr_data == 1) mx = t;
      if (accepted(mx)) add_windows(e);
    }
    if (!accepted(mx)) return;
    ++e.IPCount;
    e.Mx += mx;
    if (!ctx_.fields.models_and_errors) return;
    add_counted(C::MxModel, -9999, e.MxModelCount, e.MxModel);
    add_counted(C::MxError, 0, e.MxErrorCount, e.MxError);
  }

  void add_windows(LineEntry& e) {
    WindowTable& w = e.window_table;
    const int32_t n = std::min(window_count(), w.rows());
    if (frequency_output()) {
      add_frequency_windows(w, n);
      return;
    }
    for (int32_t i = 1; i <= n; ++i) {
      const float value = output_data_(i);
      if (o_.output_average != 0) {
        if (value > kMissing) {
          w(i, 0) += 1;
          w(i, 1) += value;
        }
      } else {
        const bool has = value > kMissing;
        w(i, 0) = has ? 1.0f : 0.0f;
        w(i, 1) = has ? value : 0.0f;
      }
    }
  }

  void add_frequency_windows(WindowTable& w, int32_t n) {
    const bool amplitude_phase = o_.averaging_method == 1;
    const std::vector<float>& seconds = processing::merged_second_window_centres();
    const int32_t rows = output_data_.count();
    int32_t mark = 0;
    for (int32_t i = 1; i <= n && i <= rows; ++i) {
      if (num_win_ > 1 && i == 1) {
        // Window 1 belongs to the set whose base frequency is the lowest.
        if (rows >= 2 && !seconds.empty() && output_data_(0, 2) > seconds.front()) continue;
      } else if (!(output_data_(0, i) >= 0)) {
        break;
      }
      const float f = output_data_(0, i);
      const float e = output_data_.last_field() >= 3 ? output_data_(3, i) : 0.0f;
      float re = output_data_(1, i);
      float im = output_data_(2, i);
      if (!amplitude_phase) {
        const float a = re, p = im;
        re = static_cast<float>(a * std::cos(p / 1000.0));
        im = static_cast<float>(a * std::sin(p / 1000.0));
      }
      for (int32_t k = mark + 1; k <= n; ++k) {
        const float centre = k <= static_cast<int32_t>(windows_.Windows.size())
                                 ? windows_.Windows[static_cast<std::size_t>(k - 1)]
                                 : 0.0f;
        if (!(std::fabs(f - centre) < 0.0001f)) continue;
        w(k, 0) += 1;
        w(k, 1) += re;
        w(k, 2) += im;
        if (w(k, 3) >= 0 && e >= 0) {
          w(k, 3) += e;
        } else {
          w(k, 3) = kMissing;
        }
        mark = k;
        break;
      }
    }
  }

  void add_elevations(const LineEntry& e) {
    if (o_.use_elevations != 1 || ctx_.elevations == nullptr) return;
    const char last = rxch_.empty() ? '\0' : rxch_.back();
    const bool east_west = last == 'E' || last == 'W';
    const std::array<std::array<double, 3>, 4> points{{{e.C1X, e.C1Y, e.C1Z},
                                                       {e.C2X, e.C2Y, e.C2Z},
                                                       {e.P1X, e.P1Y, e.P1Z},
                                                       {e.P2X, e.P2Y, e.P2Z}}};
    OutputElevationList& list = *ctx_.elevations;
    for (const auto& [x, y, z] : points) {
      if (z <= unset_value_limit) continue;
      if (east_west) {
        add_output_elevation(0, y, x, z, list);
      } else {
        add_output_elevation(0, x, y, z, list);
      }
    }
  }

  Recordset& rs_;
  ReadingColumns cols_;
  const LineMatrixContext& ctx_;
  LineDataMatrix& m_;
  const OutputOptions& o_;
  const std::string& rxch_;
  int32_t num_win_;
  int32_t& ind_data_type_;
  processing::DecayOutputs& output_data_;
  int32_t& ndata_;
  int32_t& ntxloc_;
  const processing::TimeWindowSet& windows_;
  NodeUseFlags tree_;
  std::array<WalkElectrode, 4> electrodes_{};
  // The entries' order is kept by their stations until a row needs the walk.
  StationOrder stations_;
  // The columns the decay engine reads, found once for the walk.
  db::FieldOrder decay_columns_;
  bool by_stations_ = true;
};

}  // namespace

void set_clip_box(LineMatrixContext& ctx, double min_x, double max_x, double min_y, double max_y) {
  ctx.clip_centre_x = (max_x + min_x) / 2;
  ctx.clip_half_width = (max_x - min_x) / 2;
  ctx.clip_centre_y = (max_y + min_y) / 2;
  ctx.clip_half_height = (max_y - min_y) / 2;
}

void get_geosoft_output_data(Recordset& selection, const LineMatrixContext& ctx,
                             const std::string& Rxch, int32_t numWin, int32_t& indDataType,
                             processing::DecayOutputs& output_data, int32_t& ndata,
                             int32_t& nTxLoc) {
  LineWalk(selection, ctx, Rxch, numWin, indDataType, output_data, ndata, nTxLoc).run();
}

}  // namespace orvex::output
