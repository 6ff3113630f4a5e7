#include "import/store/reading_store_rows.h"

#include "db/readings/array_types.h"
#include "db/db_helpers.h"
#include "db/readings/reading_derived_fields.h"
#include "db/readings/reading_match.h"
#include "db/readings/survey_types.h"
#include "db/structure/structure_node_row.h"
#include "db/survey_recordsets.h"
#include "geometry/pseudosection/reading_plot_point.h"
#include "geometry/survey_stations.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/store/reading_store_state.h"

#include "base/text.h"
#include "dao/layer_state.h"
#include "debuglog/profiling_timers.h"
#include "util/numbers/number_format.h"

#include <array>
#include <cmath>
#include <ctime>
#include <string>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

void set_current_sql(std::string text) {
  kestrine::dao::layer_state().current_sql = std::move(text);
}

int32_t find_line_node(kestrine::dao::Recordset& rs, const std::string& name, int32_t owner_id) {
  set_current_sql("Name = " + db::quoted_criteria_text(name) +
                  " AND Owner = " + util::format_pattern(owner_id, "0", '.'));
  rs.FindFirst("Name = ? AND Owner = ?", {Value(name), Value(owner_id)});
  return rs.NoMatch() ? -1 : rs.Fields("ID").value().as_long();
}

// The collar of the receiver hole of a surface-Tx, downhole-Rx reading, once per hole.
void add_receiver_collar(db::SurveyDatabase& survey, const db::ReadingWithTexts& reading) {
  if (!survey.drillhole_collars.open) {
    // The collar table is made by the drillhole commands; without it there is no
    // collar to keep.
    if (!db::has_table(survey.database, "Drillhole Collars")) return;
    db::open_table_recordset(survey, survey.drillhole_collars, "SELECT * FROM [Drillhole Collars]");
  }
  kestrine::dao::Recordset& rs = survey.drillhole_collars.rs;
  set_current_sql("HoleID = " + db::quoted_criteria_text(reading.RxLine));
  rs.FindFirst("HoleID = ?", {Value(reading.RxLine)});
  if (!rs.NoMatch()) return;
  const double collar = import_options().import_rx_collar_station;
  const char last = reading.RxLine.empty() ? '\0' : reading.RxLine.back();
  const bool east_west = last == 'N' || last == 'S' || last == 'n' || last == 's';
  rs.AddNew();
  rs.Fields("HoleID") = Value(reading.RxLine);
  rs.Fields("X") = Value(east_west ? collar : reading.RxLineNumber);
  rs.Fields("Y") = Value(east_west ? reading.RxLineNumber : collar);
  rs.Fields("RL") = Value(0.0f);
  rs.Fields("EOH") = Value(0.0f);
  rs.Fields("Azimuth") = Value(0.0f);
  rs.Fields("Dip") = Value(90.0f);
  rs.Update();
}

void write_tem_columns(kestrine::dao::Recordset& rs, const db::ReadingWithTexts& r) {
  rs.Fields("PlotPoint") = Value(std::nearbyint(r.PlotPoint * 100) / 100);
  rs.Fields("PseudoDepth") = Value(0.0);
  rs.Fields("NLevel") = Value(0.0);
  rs.Fields("ReadingSense") = Value(1);
  const std::pair<const char*, float> loop[] = {
      {"TxXSide", r.TxXSide},
      {"TxYSide", r.TxYSide},
      {"TxXCentre", r.TxXCentre},
      {"TxYCentre", r.TxYCentre},
      {"TxDelay", r.TxDelay},
      {"RxArea", r.Dipole},
      {"RampWidth", r.RampWidth},
      {"TxStationOffsetX", r.TxStationOffsetX},
      {"TxStationOffsetY", r.TxStationOffsetY},
      {"TxStationOffsetZ", r.TxStationOffsetZ},
      {"TxLoopPitch", r.TxLoopPitch},
      {"TxLoopRoll", r.TxLoopRoll},
      {"TxLoopElevation", r.TxLoopElevation},
      {"RxOffsetX", r.RxOffsetX},
      {"RxOffsetY", r.RxOffsetY},
      {"RxOffsetZ", r.RxOffsetZ},
  };
  for (const auto& [column, value] : loop) rs.Fields(column) = Value(value);
  rs.Fields("TxTurns") = Value(r.TxTurns);
  rs.Fields("TxID") = Value(r.TxID);
  rs.Fields("RxID") = Value(r.RxID);
}

// The electrode's columns: X, Y, Z and Depth after its name.
using ElectrodeColumns = std::array<const char*, 4>;
constexpr ElectrodeColumns kC1Columns = {"C1X", "C1Y", "C1Z", "C1Depth"};
constexpr ElectrodeColumns kC2Columns = {"C2X", "C2Y", "C2Z", "C2Depth"};
constexpr ElectrodeColumns kP1Columns = {"P1X", "P1Y", "P1Z", "P1Depth"};
constexpr ElectrodeColumns kP2Columns = {"P2X", "P2Y", "P2Z", "P2Depth"};

void write_electrode(kestrine::dao::Recordset& rs, NewRowFields& fields,
                     const ElectrodeColumns& columns, const ImportElectrode& e) {
  fields(rs, columns[0]) = Value(e.X);
  fields(rs, columns[1]) = Value(e.Y);
  fields(rs, columns[2]) = Value(e.Z);
  fields(rs, columns[3]) = Value(e.Depth);
}

// The stations of the electrodes, when C1's map position is known and is not merely its
// local position, for surface readings only.
void record_stations(const db::ReadingWithTexts& r, bool tem) {
  const ImportState& s = import_state();
  const ImportElectrode& c1 = s.import_tx_dipole.ElectrodeA;
  if (c1.MapX == db::kNullValue || c1.MapY == db::kNullValue || r.DownholeDataType != 0) return;
  if (c1.MapX == c1.X && c1.MapY == c1.Y) return;
  kestrine::debuglog::start_timer(7);
  ++reading_store_state().station_update_count;
  // Without the index each station's search reads every station of the survey.
  if (bool& indexed = reading_store_state().file_notes.station_line_index; !indexed) {
    geometry::ensure_station_line_index(db::survey_database().database);
    indexed = true;
  }
  geometry::add_new_location(r.TxLine, r.C1, c1.MapX, c1.MapY, c1.Z);
  if (!tem) {
    const ImportElectrode& c2 = s.import_tx_dipole.ElectrodeB;
    const ImportElectrode& p1 = s.import_rx_dipole.ElectrodeA;
    const ImportElectrode& p2 = s.import_rx_dipole.ElectrodeB;
    geometry::add_new_location(r.Tx2Line, r.C2, c2.MapX, c2.MapY, c2.Z);
    geometry::add_new_location(r.RxLine, r.P1, p1.MapX, p1.MapY, p1.Z);
    geometry::add_new_location(r.Rx2Line, r.P2, p2.MapX, p2.MapY, p2.Z);
  }
  kestrine::debuglog::stop_timer(7);
}

}  // namespace

namespace {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

bool names_field(const kestrine::dao::Field& field, std::string_view column) {
  const std::string& name = field.name();
  return name == column || kestrine::base::equal_ignoring_ascii_case(name, column);
}

}  // namespace

kestrine::dao::Field reading_field(kestrine::dao::Recordset& rs, std::string_view column) {
  // The names asked for, in the order first asked, with their positions: a store asks
  // for the same names in the same order for every reading, so the name after the
  // last one asked is tried first, and the hash is the fallback.
  struct Positions {
    const kestrine::dao::Recordset* view = nullptr;
    int field_count = -1;
    std::vector<std::pair<std::string, int>> asked;
    std::size_t next = 0;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> by_name;
  };
  thread_local Positions known;
  if (known.view != &rs || known.field_count != rs.FieldCount())
    known = Positions{&rs, rs.FieldCount(), {}, 0, {}};
  std::size_t slot = known.next;
  if (slot >= known.asked.size() || known.asked[slot].first != column) {
    const auto at = known.by_name.find(column);
    slot = at == known.by_name.end() ? known.asked.size() : at->second;
  }
  if (slot < known.asked.size()) {
    kestrine::dao::Field field = rs.Fields(known.asked[slot].second);
    if (names_field(field, column)) {
      known.next = slot + 1;
      return field;
    }
  }
  // By name, which raises the error of a column the view lacks.
  kestrine::dao::Field field = rs.Fields(column);
  if (const int i = db::field_index(rs, field.name()); i >= 0) {
    if (slot < known.asked.size()) {
      known.asked[slot].second = i;
    } else {
      known.by_name.emplace(std::string(column), slot);
      known.asked.emplace_back(std::string(column), i);
    }
    known.next = slot + 1;
  }
  return field;
}

void NewRowFields::begin(kestrine::dao::Recordset& rs) {
  // A field is kept only while the view's fields stand as they were when it was found.
  if (const std::uint64_t id = rs.FieldsId(); id != fields_id_) {
    order_.clear();
    fields_id_ = id;
  }
  order_.start_row();
}

kestrine::dao::Field NewRowFields::operator()(kestrine::dao::Recordset& rs, const char* column) {
  return order_.index(column, [&] { return reading_field(rs, column); });
}

int32_t find_or_create_line_node(db::SurveyDatabase& survey, int32_t owner_id) {
  if (!survey.structure.open)
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  kestrine::dao::Recordset& rs = survey.structure.rs;
  const ImportDipole& rx = import_state().import_rx_dipole;
  if (rx.Line.empty()) {
    set_current_sql("ID = " + util::format_pattern(owner_id, "0", '.'));
    rs.FindFirst("ID = ?", {Value(owner_id)});
    if (rs.NoMatch()) {
      // The node may have been added by a statement since the view was opened.
      rs.Requery();
      rs.FindFirst("ID = ?", {Value(owner_id)});
    }
    // An owner that is gone would leave the reading without a node.
    if (rs.NoMatch()) throw std::runtime_error("No current record");
    return owner_id;
  }
  // The file's readings of one line are filed under its node without a search each.
  auto& known = reading_store_state().file_notes.line_nodes;
  const auto key = std::pair{owner_id, rx.Line};
  if (const auto found = known.find(key); found != known.end()) return found->second;
  int32_t id = existing_line_node(survey, owner_id, rx.Line);
  if (id < 0) {
    const std::string name = "Line " + rx.Line;
    db::add_structure_node_row(rs, {name, import_options().import_array_name + " data for " + name,
                                    owner_id, rx.LineNumber});
    id = find_line_node(rs, name, owner_id);
  }
  if (id >= 0) known.emplace(key, id);
  return id;
}

int32_t existing_line_node(db::SurveyDatabase& survey, int32_t owner_id, const std::string& label) {
  if (!survey.structure.open)
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  kestrine::dao::Recordset& rs = survey.structure.rs;
  const std::string name = "Line " + label;
  if (const int32_t id = find_line_node(rs, name, owner_id); id >= 0) return id;
  // A node added by a statement since the view was opened is found all the same.
  rs.Requery();
  return find_line_node(rs, name, owner_id);
}

void write_new_reading_columns(db::SurveyDatabase& survey, kestrine::dao::Recordset& rs,
                               int32_t line_node, int32_t survey_file_id,
                               const db::ReadingWithTexts& r, NewRowFields& fields) {
  const bool tem = r.ArrayTypeName == "TEM";
  const bool csem = r.ArrayTypeName == "CSEM";
  fields.begin(rs);
  auto set = [&](const char* column, const Value& v) { fields(rs, column) = v; };
  set("Owner", Value(line_node));
  set("SurveyFileID", Value(survey_file_id));
  set("SurveyType", Value(db::array_type_code(r.ArrayTypeName)));
  set("DataType", Value(r.DataType == db::DataType::FrequencyDomain ? 2 : 1));
  set("DownholeDataType", Value(r.DownholeDataType));
  set("C1electrodeID", Value(db::electrode_id_column_value(r.C1electrodeID)));
  set("C2electrodeID", Value(db::electrode_id_column_value(r.C2electrodeID)));
  set("P1electrodeID", Value(db::electrode_id_column_value(r.P1electrodeID)));
  set("P2electrodeID", Value(db::electrode_id_column_value(r.P2electrodeID)));
  if (r.DownholeDataType == 1) add_receiver_collar(survey, r);
  set("UseReading", Value(static_cast<int>(r.UseReading)));
  set("UseRes", Value(static_cast<int>(r.UseRes)));
  set("UseIP", Value(static_cast<int>(r.UseIP)));
  set("DataMask", Value(0));
  set("ReadingDateTime", Value::date(r.ReadingDateTime));
  set("UNIXTime", Value(r.UNIXTime));
  set("ReadingChannel", Value(r.ReadingChannel));
  set("Gain", Value(r.Gain));
  set("Merged", Value(r.Merged));
  set("Component", Value(r.Component.empty() ? std::string(" ") : r.Component));
  set("TxLine", Value(r.TxLine));
  set("TxLineNumber", Value(r.TxLineNumber));
  set("Tx2Line", Value(r.Tx2Line));
  set("Tx2LineNumber", Value(r.Tx2LineNumber));
  set("TxFreq", Value(r.TxFreq));
  set("RxLine", Value(r.RxLine));
  set("RxLineNumber", Value(r.RxLineNumber));
  set("Rx2Line", Value(r.Rx2Line));
  set("Rx2LineNumber", Value(r.Rx2LineNumber));
  set("C1", Value(r.C1));
  set("C2", Value(r.C2));
  set("P1", Value(r.P1));
  set("P2", Value(r.P2));
  set("TxDipole", Value(r.TxDipole));
  set("RxDipole", Value(r.RxDipole));
  set("Dipole", Value(r.Dipole));
  set("GeometricFactor", Value(r.GeometricFactor));
  if (tem)
    write_tem_columns(rs, r);
  else
    geometry::update_reading_plot_point(rs);  // a reading it cannot place keeps no plot point
  const ImportState& s = import_state();
  write_electrode(rs, fields, kC1Columns, s.import_tx_dipole.ElectrodeA);
  write_electrode(rs, fields, kC2Columns, s.import_tx_dipole.ElectrodeB);
  write_electrode(rs, fields, kP1Columns, s.import_rx_dipole.ElectrodeA);
  write_electrode(rs, fields, kP2Columns, s.import_rx_dipole.ElectrodeB);
  record_stations(r, tem);
  if (csem) {
    const std::pair<const char*, float> loop[] = {
        {"TxFourierCoefficientReal", r.TxFourierCoefficientReal},
        {"TxFourierCoefficientImag", r.TxFourierCoefficientImag},
        {"TxLoopElevation", r.TxLoopElevation},
        {"TxLoopPitch", r.TxLoopPitch},
        {"TxLoopRoll", r.TxLoopRoll},
        {"TxLoopAzimuth", r.TxLoopAzimuth},
        {"RxElevation", r.RxElevation},
        {"RxPitch", r.RxPitch},
        {"RxRoll", r.RxRoll},
        {"RxAzimuth", r.RxAzimuth},
    };
    for (const auto& [column, value] : loop) set(column, Value(value));
  }
  set("TransmitterCurrent", Value(r.TransmitterCurrent));
  set("SelfPotential", Value(r.SelfPotential));
  set("DetrendMethod", Value(-1));
  set("TelluricMethod", Value(-1));
  set("Tau", Value(r.Tau));
  set("TauMultiplier", Value(r.TauMultiplier));
  set("TauOffset", Value(r.TauOffset));
  set("TelluricAmplitude", Value(r.TelluricAmplitude));
  set("RateOfDecay", Value(r.RateOfDecay));
  set("AreaOfDecay", Value(r.AreaOfDecay));
  set("SD", Value(r.SD));
  set("RepeatCount", Value(r.RepeatCount));
  set("NumSamples", Value(r.NumSamples));
  set("SamplesPerSecond", Value(r.SamplesPerSecond));
  set("EMC_apply", Value(r.EMC_apply));
  set("EMC_nwind", Value(r.EMC_nwind));
  set("EMC_dt", Value(r.EMC_dt));
  set("EMC_ha", Value(r.EMC_ha));
  set("EMC_hb", Value(r.EMC_hb));
  set("EMC_hc", Value(r.EMC_hc));
  set("RxModel", Value(r.RxModel));
  set("RxSerialNumber", Value(r.RxSerialNumber));
  set("JobNumber", Value(r.JobNumber));
  set("Operator", Value(r.Operator));
  set("Units", Value(r.Units));
  set("ContactResistance", Value(r.ContactResistance));
  set("MxStart", Value(r.MxStart));
  set("MxEnd", Value(r.MxEnd));
  set("TotalChargeability", Value(r.TotalChargeability));
  set("TimeWindows", Value(r.TimeWindows));
}

}  // namespace orvex::import
