#include "export/twod/line_collection.h"

#include "export/output_numbers.h"
#include "export/reading_columns.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/selection/reading_fields.h"
#include "export/selection/station_order.h"
#include "export/selection/use_flags.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "dao/transaction.h"
#include "db/survey_database.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/locations/location_state.h"
#include "processing/decay/decay_engine.h"
#include "progress/progress.h"
#include "util/math/angles.h"
#include "util/runtime/event_pump.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvex::output {

namespace {

using kestrine::dao::Recordset;

constexpr double kAbsentStation = -99999;
constexpr double kSmallestTerm = 1.0e-12;
constexpr double kUnsetIp = -9999;
constexpr double kUnsetValue = -9990;
// Progress is shown every so many rows, and always after the last.
constexpr int32_t kProgressEvery = 64;

using C = ReadingColumn;

double required(Recordset& rs, const std::string& column) {
  return required_field_number(rs, column);
}

// A comparison with a Null counts as not true: the callers test through these.
bool below(std::optional<double> v, double limit) { return v && *v < limit; }
bool at_most(std::optional<double> v, double limit) { return v && *v <= limit; }

bool absent(double station) { return std::abs(station - kAbsentStation) <= 0.1; }

// An east-west line's name ends in its direction letter N or S, in either case.
bool line_runs_east_west(std::string_view name) {
  if (name.empty()) return false;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(name.back())));
  return last == 'N' || last == 'S';
}

dbmaint::DrillholeList& drillholes() { return dbmaint::location_state().drillholes; }

// The first listed hole whose number text is the name; -1 when none is.
int32_t find_hole(std::string_view name) {
  dbmaint::DrillholeList& list = drillholes();
  for (int32_t k = 1; k <= list.Count; ++k)
    if (list.hole(k).HoleNumberText == name) return k;
  return -1;
}

int32_t required_hole(std::string_view name) {
  const int32_t k = find_hole(name);
  if (k < 1)
    throw std::runtime_error("The line \"" + std::string(name) + "\" is not a listed drillhole");
  dbmaint::mark_drillhole_used(k);
  return k;
}

double collar_distance(int32_t a, int32_t b) {
  const dbmaint::Drillhole& ha = drillholes().hole(a);
  const dbmaint::Drillhole& hb = drillholes().hole(b);
  return std::hypot(ha.X - hb.X, ha.Y - hb.Y);
}

class LineCollector {
 public:
  LineCollector(OutputSelectionState& records, TwoDLineState& line, Recordset& rs,
                std::string& tx_line, std::string& rx_line, double rx_number,
                const SelectionChoices& choices, const OutputOptions& o,
                const LineCollectionVariant& v)
      : rs_(rs),
        cols_(rs),
        tx_line_(tx_line),
        rx_line_(rx_line),
        rx_number_(rx_number),
        v_(v),
        o_(o),
        choices_(choices),
        line_(line),
        records_(records),
        tree_flags_(db::survey_database().database),
        survey_type_(choices_.condition.current_survey_type),
        swap_(o.errors.ubc_swap_electrodes != 0 && v.swap_and_depths && !v.never_swap) {}

  void run() {
    // A dynaset fetches each row as it is reached: one read transaction for the pair
    // spares a lock of the file a row.
    kestrine::dao::Transaction reading(db::survey_database().database);
    start_line();
    processing::ask_short_decay_fields(rs_);
    int32_t rows = 0;
    // A long line keeps the window answering; the busy flag keeps its commands out.
    util::PacedYield yield;
    for (; !rs_.IsEOF(); rs_.MoveNext()) {
      take_row();
      if (++rows % kProgressEvery == 0) show_progress();
      yield();
    }
    reading.commit();
    show_progress();
    if (by_stations_) set_order(stations_.order());
    rs_.Close();
    // The pair's files name the interval most of its readings were processed with.
    twod_export_state().pair_mx_interval =
        choices_.readings_own_windows ? windows_.interval() : std::nullopt;
  }

 private:
  struct Electrode {
    double station = 0, x = 0, y = 0, z = 0, depth = 0;
  };

  void start_line() {
    long rows = 0;
    if (!rs_.IsEOF()) {
      rs_.MoveLast();
      rows = rs_.RecordCount();
      rs_.MoveFirst();
    }
    // No hole of an earlier export is left in the records of a surface pair either.
    line_.tx_hole = line_.rx_hole = line_.tx2_hole = line_.rx2_hole = -1;
    if (line_.downhole_electrodes_in_use) {
      dbmaint::DrillholeList& list = drillholes();
      list.UsedHoleCount = 0;
      for (dbmaint::Drillhole& h : list.holes) h.HoleUsed = 0;
      std::fill(list.UsedHoles.begin(), list.UsedHoles.end(), 0);
      line_.tx_hole_name_found.clear();
      line_.tx2_hole_name_found.clear();
      line_.rx_hole_name_found.clear();
      line_.rx2_hole_name_found.clear();
    }
    records_.output_reading_count = 0;
    // Room for a record a row, each made as it is taken: a line's records filled in
    // advance would be written twice, and left unused when repeats merge.
    records_.output_readings.clear();
    records_.output_readings.reserve(static_cast<std::size_t>(rows));
    line_.output_order.assign(static_cast<std::size_t>(rows) + 1, 0);
    records_.output_elevations.clear();
    records_.output_elevations.rows.resize(static_cast<std::size_t>(rows));
    line_.accepted_count = 0;
    line_.tx_dipole_count = 0;
    line_.rows_not_in_use = 0;
    line_.rows_without_current = line_.rows_without_value = line_.rows_without_term = 0;
    line_.ip_not_positive.clear();
    line_.resistivity_off.clear();
  }

  void show_progress() {
    kestrine::progress::current_progress().set_text(std::to_string(line_.accepted_count));
  }

  void take_row() {
    int16_t use_data = 0, use_res = 0, use_ip = 0;
    set_use_flags(cols_, o_, use_data, use_res, use_ip, tree_flags_);
    if (!use_data || !(use_res || use_ip)) {
      ++line_.rows_not_in_use;
      return;
    }
    const std::optional<double> current = cols_.optional_number(C::TransmitterCurrent);
    const std::optional<double> vp = cols_.optional_number(C::PrimaryVoltage);
    const std::optional<double> rho = cols_.optional_number(C::ApparentResistivity);
    if (at_most(current, 0)) {
      ++line_.rows_without_current;
      return;
    }
    if (below(rho, kUnsetValue) && below(vp, kUnsetValue)) {
      ++line_.rows_without_value;
      return;
    }

    std::array<double, 4> stored{};
    for (int i = 0; i < 4; ++i) {
      stored[static_cast<std::size_t>(i)] = cols_.number(electrode(C::Station, i));
      e_[i].station = stored[static_cast<std::size_t>(i)];
      e_[i].depth = 0;
    }
    if (v_.move_electrodes && (o_.move_electrodes == 1 || o_.move_electrodes == 2))
      for (Electrode& e : e_) e.station = round_to_step(e.station, o_.x_rounding);

    if (line_.downhole_electrodes_in_use) {
      if (v_.crosshole == LineCollectionVariant::Crosshole::Section)
        place_in_section();
      else
        place_at_collars();
      if (v_.pole_rules_in_holes) apply_pole_rules();
    } else {
      place_on_surface();
      apply_pole_rules();
    }
    if (v_.swap_and_depths) read_depths();

    const double g = db::calculate_geometric_factor(e_[2].x, e_[2].y, e_[2].depth, e_[3].x, e_[3].y,
                                                    e_[3].depth, e_[0].x, e_[0].y, e_[0].depth,
                                                    e_[1].x, e_[1].y, e_[1].depth);
    if (std::abs(g) < kSmallestTerm) {
      ++line_.rows_without_term;
      return;
    }
    lower_min_dipole(stored);

    bool joined = false;
    const auto survey_type = static_cast<int32_t>(cols_.number(C::SurveyType));
    const int32_t k = place_record(survey_type, joined);
    OutputReadingRecord& r = output_record(records_, k);
    fill_record(r, survey_type);
    ip_not_positive_ = false;
    add_values(r, current, vp, rho, use_res, use_ip);
    if (ip_not_positive_) {
      const auto at = static_cast<std::size_t>(k);
      if (line_.ip_not_positive.size() <= at) line_.ip_not_positive.resize(at + 1);
      line_.ip_not_positive[at] = true;
    }
    if (!use_res) {
      const auto at = static_cast<std::size_t>(k);
      if (line_.resistivity_off.size() <= at) line_.resistivity_off.resize(at + 1);
      line_.resistivity_off[at] = true;
    }
    add_elevations(r);
    if (use_ip) windows_.add(cols_);
    ++line_.accepted_count;
  }

  void place_on_surface() {
    const bool east_west = line_runs_east_west(rx_line_);
    for (int i = 0; i < 4; ++i) {
      Electrode& e = e_[i];
      const auto k = static_cast<std::size_t>(i);
      e.x = cols_.number(electrode(C::X, k));
      e.y = cols_.number(electrode(C::Y, k));
      e.z = cols_.number(electrode(C::Z, k));
      if (v_.fill_unset_positions) {
        if (e.x < unset_value_limit) e.x = east_west ? e.station : rx_number_;
        if (e.y < unset_value_limit) e.y = east_west ? rx_number_ : e.station;
      }
      if (v_.move_electrodes && (o_.move_electrodes == 1 || o_.move_electrodes == 3) &&
          e.z > unset_value_limit)
        e.z = round_to_step(e.z, o_.elevation_rounding);
    }
  }

  // The pole rules: a remote (or, on request, any) C2 of a pole array takes C1's place,
  // and P2 P1's. Depths read from the columns come afterwards.
  void apply_pole_rules() {
    using db::SurveyType;
    const SurveyType t = db::as_survey_type(survey_type_);
    const bool ignore_fixed = choices_.ignore_fixed_electrodes != 0;
    auto copy = [](Electrode& to, const Electrode& from) { to = from; };
    if ((t == SurveyType::PolePole || t == SurveyType::PoleDipole) &&
        (ignore_fixed || (absent(e_[1].station) && e_[1].station != e_[0].station)))
      copy(e_[1], e_[0]);
    if ((t == SurveyType::PolePole || t == SurveyType::DipolePole) &&
        (ignore_fixed || (absent(e_[3].station) && e_[3].station != e_[2].station)))
      copy(e_[3], e_[2]);
  }

  // Crosshole: a vertical section through the transmitter and receiver holes, X the
  // rounded collar distance, Z the elevation below the highest collar.
  void place_in_section() {
    const std::string tx = std::string(kestrine::base::trim_blanks(cols_.text(C::TxLine)));
    if (tx != tx_line_ || line_.tx_hole < 1) {
      line_.tx_hole = required_hole(tx);
      tx_line_ = drillholes().hole(line_.tx_hole).HoleNumberText;
    }
    const std::string rx = std::string(kestrine::base::trim_blanks(cols_.text(C::RxLine)));
    if (rx != rx_line_ || line_.rx_hole < 1) {
      line_.rx_hole = required_hole(rx);
      rx_line_ = drillholes().hole(line_.rx_hole).HoleNumberText;
    }
    dbmaint::DrillholeList& list = drillholes();
    line_.HoleSeparation =
        round_to_step(collar_distance(line_.tx_hole, line_.rx_hole), o_.x_rounding);
    if (line_.HoleSeparation > list.MaxHoleSeparation)
      list.MaxHoleSeparation = line_.HoleSeparation;
    auto level = [&](int32_t hole, double station) {
      return round_to_step(static_cast<double>(list.hole(hole).RL) - station -
                               static_cast<double>(list.HighestCollarRL),
                           o_.elevation_rounding);
    };
    for (int i = 0; i < 2; ++i) {
      e_[i].x = e_[i].y = 0;
      e_[i].z = level(line_.tx_hole, e_[i].station);
    }
    line_.tx2_hole = line_.tx_hole;
    for (int i = 2; i < 4; ++i) {
      e_[i].x = line_.rx_hole == line_.tx_hole ? 0 : line_.HoleSeparation;
      e_[i].y = 0;
      e_[i].z = level(line_.rx_hole, e_[i].station);
    }
    double tx2_number = 0;
    if (cols_.read(C::Tx2LineNumber, tx2_number) && tx2_number > kAbsentStation) {
      const std::string tx2 = cols_.text(C::Tx2Line);
      if (tx2 != tx_line_) {
        line_.tx2_hole = required_hole(tx2);
        line_.tx2_hole_name = list.hole(line_.tx2_hole).HoleNumberText;
      }
      e_[1].x = round_to_step(collar_distance(line_.tx_hole, line_.tx2_hole), o_.x_rounding);
      e_[1].y = 0;
      e_[1].z = level(line_.tx2_hole, e_[1].station);
    }
  }

  // Crosshole: each electrode at the collar of the hole its line names, Z its depth.
  void place_at_collars() {
    struct Lookup {
      ReadingColumn line;
      int32_t* hole;
      std::string* found;
    };
    const Lookup lookups[] = {{C::TxLine, &line_.tx_hole, &line_.tx_hole_name_found},
                              {C::Tx2Line, &line_.tx2_hole, &line_.tx2_hole_name_found},
                              {C::RxLine, &line_.rx_hole, &line_.rx_hole_name_found},
                              {C::Rx2Line, &line_.rx2_hole, &line_.rx2_hole_name_found}};
    for (int i = 0; i < 4; ++i) {
      const Lookup& l = lookups[i];
      const std::string name(kestrine::base::trim_blanks(cols_.text(l.line)));
      if (name != *l.found || *l.hole < 1) {
        *l.hole = required_hole(name);
        *l.found = name;
      }
      const dbmaint::Drillhole& h = drillholes().hole(*l.hole);
      e_[i].x = h.X;
      e_[i].y = h.Y;
      e_[i].z = std::abs(cols_.number(electrode(C::Depth, static_cast<std::size_t>(i))));
    }
  }

  // Depths from the columns; with the Tx/Rx swap the electrodes exchange places and
  // each reads its partner's depth.
  void read_depths() {
    std::array<double, 4> depth{};
    for (int i = 0; i < 4; ++i)
      depth[static_cast<std::size_t>(i)] =
          cols_.number(electrode(C::Depth, static_cast<std::size_t>(i)));
    if (swap_) {
      std::swap(e_[0], e_[2]);
      std::swap(e_[1], e_[3]);
      e_[0].depth = depth[2], e_[1].depth = depth[3], e_[2].depth = depth[0],
      e_[3].depth = depth[1];
    } else {
      for (int i = 0; i < 4; ++i) e_[i].depth = depth[static_cast<std::size_t>(i)];
    }
  }

  void lower_min_dipole(const std::array<double, 4>& stored) {
    using db::SurveyType;
    if (v_.dipole == LineCollectionVariant::Dipole::None) return;
    const SurveyType t = db::as_survey_type(survey_type_);
    double dipole = 0;
    bool counts = true;
    if (t == SurveyType::PolePole) {
      dipole = std::abs(stored[2] - stored[1]);
      counts = v_.dipole == LineCollectionVariant::Dipole::Double || dipole > 0;
    } else {
      dipole = cols_.number(t == SurveyType::DipolePole ? C::TxDipole : C::RxDipole);
    }
    if (v_.dipole == LineCollectionVariant::Dipole::Single) {
      const float d = static_cast<float>(dipole);
      if (counts && d < static_cast<float>(line_.min_dipole)) line_.min_dipole = d;
    } else if (counts && dipole < line_.min_dipole) {
      line_.min_dipole = dipole;
    }
  }

  // -1 when the reading comes before the record, 1 after it, 0 on the same
  // configuration; a value up to 0.01 below the record's counts as equal.
  int compare_key(const OutputReadingRecord& r, int32_t survey_type) const {
    if (v_.survey_type_leads_order && survey_type != r.SurveyType)
      return survey_type < r.SurveyType ? 1 : -1;
    const double key[] = {e_[0].station, e_[1].station, e_[2].station, e_[3].station};
    const double rec[] = {r.C1, r.C2, r.P1, r.P2};
    for (int i = 0; i < 4; ++i) {
      if (key[i] > rec[i]) return 1;
      if (rec[i] - kStationKeyTolerance >= key[i]) return -1;
    }
    return 0;
  }

  // The record the row goes into: the record of its configuration when merging, else a
  // new one in electrode order.
  int32_t place_record(int32_t survey_type, bool& joined) {
    if (by_stations_) {
      const StationOrder::Key key{v_.survey_type_leads_order ? survey_type : 0,
                                  {e_[0].station, e_[1].station, e_[2].station, e_[3].station}};
      if (const std::optional<StationOrder::Place> at = stations_.find(key))
        return record_by_stations(key, *at, joined);
      // From here on the walk keeps the order.
      set_order(stations_.order());
      by_stations_ = false;
    }
    return walked_record(survey_type, joined);
  }

  bool merging() const {
    return v_.merge == LineCollectionVariant::Merge::Always || o_.output_average == 1;
  }

  int32_t record_by_stations(const StationOrder::Key& key, const StationOrder::Place& at,
                             bool& joined) {
    joined = at.same != 0 && merging();
    if (joined) return at.same;
    const int32_t k = new_record();
    stations_.insert(key, at, k, at.same != 0);
    return k;
  }

  // A cleared record after the others; its place in the order is set apart.
  int32_t new_record() {
    const int32_t k = records_.output_reading_count + 1;
    if (static_cast<std::size_t>(k) > records_.output_readings.size())
      records_.output_readings.emplace_back();
    else
      output_record(records_, k) = OutputReadingRecord{};
    records_.output_reading_count = k;
    return k;
  }

  // Positions 1 to the record count take these records, in order.
  void set_order(const std::vector<int32_t>& records) {
    if (line_.output_order.size() < records.size() + 1)
      line_.output_order.resize(records.size() + 1, 0);
    std::copy(records.begin(), records.end(), line_.output_order.begin() + 1);
  }

  // The walk back from the last record in order to the first the row does not come
  // before.
  int32_t walked_record(int32_t survey_type, bool& joined) {
    const int32_t count = records_.output_reading_count;
    int32_t place = 1;
    joined = false;
    if (count > 0) {
      for (int32_t p = count; p >= 1; --p) {
        const OutputReadingRecord& r =
            output_record(records_, line_.output_order[static_cast<std::size_t>(p)]);
        const int c = compare_key(r, survey_type);
        if (c > 0) {
          place = p + 1;
          break;
        }
        if (c == 0) {
          place = p;
          joined = true;
          break;
        }
      }
    }
    if (joined && merging()) return line_.output_order[static_cast<std::size_t>(place)];
    joined = false;
    const int32_t k = new_record();
    if (static_cast<std::size_t>(k) >= line_.output_order.size())
      line_.output_order.resize(static_cast<std::size_t>(k) + 1, 0);
    for (int32_t i = count; i >= place; --i)
      line_.output_order[static_cast<std::size_t>(i) + 1] =
          line_.output_order[static_cast<std::size_t>(i)];
    line_.output_order[static_cast<std::size_t>(place)] = k;
    return k;
  }

  void fill_record(OutputReadingRecord& r, int32_t survey_type) {
    // No 2-D file holds the sense, the line numbers or the second lines of a record: unread,
    // they cost no decoding a row.
    r.SurveyType = survey_type;
    r.DataType = static_cast<int32_t>(cols_.number(C::DataType));
    r.UseReading = r.UseRes = r.UseIP = -1;
    if (v_.line_names) {
      cols_.text_into(C::TxLine, r.TxLine);
      cols_.text_into(C::RxLine, r.RxLine);
    }
    if (v_.keep_second_lines) {
      r.C1Hole = line_.tx_hole;
      r.C2Hole = line_.tx2_hole;
      r.P1Hole = line_.rx_hole;
      r.P2Hole = line_.rx2_hole;
    }
    double* map[] = {&r.MapC1X, &r.MapC2X, &r.MapP1X, &r.MapP2X,
                     &r.MapC1Y, &r.MapC2Y, &r.MapP1Y, &r.MapP2Y};
    for (int i = 0; i < 8; ++i)
      cols_.read(electrode(i < 4 ? C::MapX : C::MapY, static_cast<std::size_t>(i % 4)), *map[i]);
    r.C1 = e_[0].station, r.C2 = e_[1].station;
    if (r.C1 != r.C2 && v_.dipole == LineCollectionVariant::Dipole::Single) ++line_.tx_dipole_count;
    r.C1X = e_[0].x, r.C1Y = e_[0].y, r.C1Z = e_[0].z;
    r.C2X = e_[1].x, r.C2Y = e_[1].y, r.C2Z = e_[1].z;
    r.P1 = e_[2].station, r.P2 = e_[3].station;
    r.P1X = e_[2].x, r.P1Y = e_[2].y, r.P1Z = e_[2].z;
    r.P2X = e_[3].x, r.P2Y = e_[3].y, r.P2Z = e_[3].z;
  }

  void add_values(OutputReadingRecord& r, std::optional<double> current, std::optional<double> vp,
                  std::optional<double> rho, int16_t use_res, int16_t use_ip) {
    if (vp) {
      if (!current) throw std::runtime_error(null_field_message(rs_, "TransmitterCurrent"));
      ++r.VpCount;
      r.Current += static_cast<float>(*current);
      r.Vp += v_.signed_voltage ? *vp : std::abs(*vp);
    }
    // An unset resistivity is no value: summed, it would drag the mean to -9999.
    if (rho && use_res && !below(rho, kUnsetValue)) {
      ++r.ResCount;
      r.Resistivity += *rho;
      double error = 0;
      if (cols_.read(C::ApparentResistivityError, error) && error > 0) {
        ++r.ResErrorCount;
        r.ResError += error;
      }
    }
    if (use_ip) add_ip(r);
  }

  void add_ip(OutputReadingRecord& r) {
    processing::DecayOutputs unused;
    const ReadingChargeability c = export_chargeability(
        rs_, decay_columns_, cols_, choices_.mx_interval(), o_.output_emc, 0, unused);
    const float mx = c.mx, total = c.total;
    const bool frequency =
        choices_.condition.current_data_type == db::code(db::DataType::FrequencyDomain);
    double value = mx;
    if (v_.frequency_ip_sign) {
      // The engine's own result is tested: a decay it could not process (-9999) must not
      // become 9999 by the sign change.
      const double result = frequency && o_.fundamental_cr_data == 1 ? total : mx;
      if (!(result > kUnsetIp)) return;
      value = result;
      if (frequency) {
        value = -result;
        if (o_.positive_mx_only == 1) value = -value;
      }
      if (value <= 0 && o_.positive_mx_only == 1 && o_.output_average != 1) {
        ip_not_positive_ = true;
        return;
      }
    } else {
      if (frequency && o_.fundamental_cr_data == 1) value = total;
      if (!(value > kUnsetIp)) return;
      if (!(value > 0 || o_.positive_mx_only == 0 || o_.output_average == 1)) {
        ip_not_positive_ = true;
        return;
      }
    }
    ++r.IPCount;
    r.Mx += value;
    double error = 0;
    if (cols_.read(C::MxError, error) && error > 0) {
      ++r.MxErrorCount;
      r.MxError += error;
    }
  }

  void add_elevations(const OutputReadingRecord& r) {
    if (o_.use_elevations != 1 || !v_.gather_elevations) return;
    const std::array<std::array<double, 3>, 4> points{{{r.C1X, r.C1Y, r.C1Z},
                                                       {r.C2X, r.C2Y, r.C2Z},
                                                       {r.P1X, r.P1Y, r.P1Z},
                                                       {r.P2X, r.P2Y, r.P2Z}}};
    for (const auto& p : points)
      if (p[2] > unset_value_limit)
        add_output_elevation(1, p[0], p[1], p[2], records_.output_elevations);
  }

  Recordset& rs_;
  ReadingColumns cols_;
  std::string& tx_line_;
  std::string& rx_line_;
  const double rx_number_;
  const LineCollectionVariant& v_;
  const OutputOptions& o_;
  const SelectionChoices& choices_;
  TwoDLineState& line_;
  OutputSelectionState& records_;
  NodeUseFlags tree_flags_;
  const int32_t survey_type_;
  const bool swap_;
  Electrode e_[4];
  // The records' order is kept by their stations until a row needs the walk.
  StationOrder stations_;
  bool by_stations_ = true;
  ReadingsWindowsTally windows_;  // the taken IP readings' window sets and intervals
  // The columns the decay engine reads, found once for the walk.
  db::FieldOrder decay_columns_;
  // The row's IP was passed over for an Mx of 0 or less.
  bool ip_not_positive_ = false;
};

}  // namespace

double starting_min_dipole(Recordset& first_row, int32_t survey_type) {
  using db::SurveyType;
  const SurveyType t = db::as_survey_type(survey_type);
  if (t == SurveyType::PolePole) {
    const double d = std::abs(required(first_row, "P1") - required(first_row, "C2"));
    return d > 0 ? d : 5000;
  }
  return required(first_row, t == SurveyType::DipolePole ? "TxDipole" : "RxDipole");
}

void collect_line_readings(OutputSelectionState& records, TwoDLineState& line, Recordset& selection,
                           std::string& tx_line, std::string& rx_line, double rx_line_number,
                           const SelectionChoices& choices, const OutputOptions& o,
                           const LineCollectionVariant& variant) {
  LineCollector(records, line, selection, tx_line, rx_line, rx_line_number, choices, o, variant)
      .run();
}

bool line_has_data(const OutputSelectionState& records, TwoDLineState& line,
                   bool resistivity_only) {
  const int32_t count = records.output_reading_count;
  line.res_record_count = line.ip_record_count = 0;
  for (int32_t p = 1; p <= count; ++p) {
    const OutputReadingRecord& r =
        output_record(records, line.output_order[static_cast<std::size_t>(p)]);
    if (r.VpCount > 0 && r.ResCount > 0) ++line.res_record_count;
    if (r.VpCount > 0 && r.IPCount > 0) ++line.ip_record_count;
  }
  if (line.accepted_count <= 0 || count <= 0) return false;
  if (line.res_record_count == 0 && line.ip_record_count == 0) return false;
  return !(resistivity_only && line.res_record_count == 0);
}

namespace {

// The record's geometric term T, from its X and Y at depth 0.
double record_geometric_term(const OutputReadingRecord& r) {
  const double g = db::calculate_geometric_factor(r.P1X, r.P1Y, 0, r.P2X, r.P2Y, 0, r.C1X, r.C1Y, 0,
                                                  r.C2X, r.C2Y, 0);
  return db::stored_geometric_factor(g, r.DataType == db::code(db::DataType::FrequencyDomain));
}

// `term` gives the record's T, worked out once for the record.
template <class Term>
void values_from_geometric_term(OutputReadingRecord& r, bool crosshole, const OutputOptions& o,
                                Term&& term) {
  if (!(std::abs(r.Vp) > 0 && r.Current > 0)) return;
  const double t = term();
  if (t == 0) return;  // no term to scale by: the mean stays
  if (o.output_secondary == 1) {
    if (crosshole)
      r.Resistivity = r.Vp / r.Current * (t / std::abs(t));
    else
      r.Resistivity = std::abs(t) * r.Resistivity;
  } else if (crosshole) {
    r.Resistivity = r.Vp / r.Current / t;
  }
}

}  // namespace

void count_passed_rows(LeftOutTally& tally, const TwoDLineState& line,
                       const OutputSelectionState& records) {
  tally.taken(line.accepted_count, records.output_reading_count);
  tally.left_out(LeftOutItems::Readings, kLeftNotInUse, line.rows_not_in_use);
  tally.left_out(LeftOutItems::Readings, kLeftWithoutCurrent, line.rows_without_current);
  tally.left_out(LeftOutItems::Readings, kLeftWithoutValue, line.rows_without_value);
  tally.left_out(LeftOutItems::Readings, kLeftWithoutGeometricTerm, line.rows_without_term);
}

void count_pair_left_out(LeftOutTally& tally, const OutputSelectionState& records,
                         const TwoDLineState& line, bool resistivity_only, const OutputOptions& o,
                         FileValues values) {
  count_passed_rows(tally, line, records);
  const bool apart = values == FileValues::DcAndIpApart;
  // Files without IP count no IP, as when only resistivity is written.
  if (values == FileValues::Resistivity) resistivity_only = true;
  const int32_t count = records.output_reading_count;
  for (int32_t k = 1; k <= count; ++k) {
    const OutputReadingRecord& r = output_record(records, k);
    // A record without a voltage gives no datum to any file.
    if (r.VpCount == 0) {
      tally.left_out(LeftOutItems::Data, kLeftWithoutVoltage);
      continue;
    }
    if (r.UseReading == 0 || r.UseRes == 0) {
      const auto at = static_cast<std::size_t>(k);
      const bool off = at < line.resistivity_off.size() && line.resistivity_off[at];
      tally.left_out(apart ? LeftOutItems::DcData : LeftOutItems::Data,
                     off ? kLeftResistivityOff : kLeftWithoutResistivity);
      if (!apart) continue;
    }
    if (resistivity_only) continue;
    const bool ip = r.UseReading != 0 && r.UseIP != 0 && r.Mx > -999 && r.IPCount > 0 &&
                    !(r.Mx <= 0 && o.positive_mx_only == 1);
    if (ip) continue;
    const auto at = static_cast<std::size_t>(k);
    const bool passed = at < line.ip_not_positive.size() && line.ip_not_positive[at];
    const std::string_view why =
        missing_ip_reason(o.positive_mx_only == 1, r.IPCount, r.Mx, passed);
    if (apart)
      tally.left_out(LeftOutItems::IpData, why);
    else
      tally.written_missing(LeftOutItems::IpData, why);
  }
}

void count_dropped_pair(LeftOutTally& tally, OutputSelectionState& records,
                        const TwoDLineState& line, bool resistivity_only, const OutputOptions& o,
                        FileValues values, const LineCollectionVariant& variant) {
  average_line_records(records, line, o, variant);
  count_pair_left_out(tally, records, line, resistivity_only, o, values);
}

void average_line_records(OutputSelectionState& records, const TwoDLineState& line,
                          const OutputOptions& o, const LineCollectionVariant& variant) {
  const OutputErrorTerms& p = o.errors;
  const bool ignore_stored = p.ignore_database_errors != 0;
  const int32_t count = records.output_reading_count;
  for (int32_t i = 1; i <= count; ++i) {
    OutputReadingRecord& r = output_record(records, line.output_order[static_cast<std::size_t>(i)]);
    r.UseReading = r.UseRes = r.UseIP = 0;
    if (r.VpCount == 0) continue;
    r.Vp /= r.VpCount;
    r.Current = static_cast<float>(r.Current / static_cast<float>(r.VpCount));
    if (r.ResCount > 0) {
      r.UseReading = r.UseRes = -1;
      r.Resistivity /= r.ResCount;
      // Only the values change below: the positions, and so T, stay the record's.
      std::optional<double> kept_term;
      const auto term = [&] {
        if (!kept_term) kept_term = record_geometric_term(r);
        return *kept_term;
      };
      if (variant.values_from_geometric_term)
        values_from_geometric_term(r, line.downhole_electrodes_in_use, o, term);
      if (r.ResError > 0 && !ignore_stored && r.ResErrorCount != 0) {
        r.ResError /= r.ResErrorCount;
      } else if (p.res_error_method == 1) {
        r.ResError = std::abs(r.Resistivity) * p.res_error_percent / 100 + p.res_error_floor;
        r.ResErrorCount = 1;
      } else {
        double error = (std::abs(r.Vp) * p.vp_error_percent / 100 + p.vp_error_floor) / r.Current;
        if (variant.voltage_error == LineCollectionVariant::VoltageError::PerCurrent) {
          error *= 1000;
        } else {
          error /= term();
        }
        r.ResError = error;
        r.ResErrorCount = 0;
      }
    }
    if ((r.Mx > 0 || o.positive_mx_only == 0) && r.IPCount > 0) {
      r.UseReading = r.UseIP = -1;
      r.Mx /= r.IPCount;
    }
    // A stored error is written as it is: the floor is part of the rule, and an error the
    // rule gave before, stored by an earlier press, already holds it.
    if (r.MxError > 0 && !ignore_stored)
      r.MxError = r.MxError / r.MxErrorCount;
    else
      r.MxError = std::abs(r.Mx) * p.mx_error_percent / 100 + p.mx_error_floor;
  }
}

}  // namespace orvex::output
