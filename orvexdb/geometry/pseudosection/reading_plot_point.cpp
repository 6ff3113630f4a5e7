#include "geometry/pseudosection/reading_plot_point.h"

#include "dao/dao_error.h"
#include "db/readings/survey_types.h"
#include "geometry/pseudosection/electrode_pairs.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace orvex::geometry {

namespace dao = kestrine::dao;

namespace {

using Number = std::optional<double>;  // nothing stands for Null

constexpr std::array<const char*, 7> geometry_columns = {
    "TxDipole", "RxDipole", "Dipole", "PlotPoint", "PseudoDepth", "NLevel", "ReadingSense"};

struct Failure {
  PlotPointStatus status;
};

using db::SurveyType;

bool is_one_of(const std::optional<int>& type, std::initializer_list<SurveyType> types) {
  if (!type) return false;
  for (SurveyType t : types)
    if (*type == t) return true;
  return false;
}

class Row {
 public:
  explicit Row(dao::Recordset& rs) : rs_(rs) {}

  Number number(const char* column) {
    const dao::Value v = rs_.Fields(column).value();
    if (v.is_null()) return std::nullopt;
    return v.as_double();
  }
  void put(const char* column, const Number& value) {
    if (value && !std::isfinite(*value)) throw Failure{PlotPointStatus::undefined_value};
    rs_.Fields(column).set(value ? dao::Value(*value) : dao::Value());
  }
  void put_sense(int sense) { rs_.Fields("ReadingSense").set(dao::Value(sense)); }
  void copy(const char* to, const char* from) { rs_.Fields(to).set(rs_.Fields(from).value()); }

 private:
  dao::Recordset& rs_;
};

// Null stays Null; a division by 0 cannot be given a value.
Number quotient(const Number& numerator, const Number& denominator) {
  if (!numerator || !denominator) return std::nullopt;
  if (*denominator == 0) throw Failure{PlotPointStatus::undefined_value};
  return *numerator / *denominator;
}

void set_dipole_defaults(Row& row, const std::optional<int>& type, const ElectrodePairs& e) {
  if (is_one_of(type, {SurveyType::Csem})) row.put("Dipole", 2 * e.tx_length());
  auto not_positive = [&row] {
    const Number dipole = row.number("Dipole");
    return dipole && *dipole <= 0;
  };
  if (not_positive() && type &&
      !is_one_of(type, {SurveyType::PolePole, SurveyType::DownholePolePole, SurveyType::DipolePole,
                        SurveyType::Csem}))
    row.put("Dipole", e.rx_length());
  if (not_positive() && type &&
      !is_one_of(type, {SurveyType::PoleDipole, SurveyType::GradientArray, SurveyType::PolePole}))
    row.put("Dipole", e.tx_length());
  if (not_positive()) row.put("Dipole", 100.0);
}

void apply_csem_rule(Row& row, const ElectrodePairs& e) {
  row.put("PlotPoint", e.t1 < e.r1 ? (e.t2 + e.r1) / 2 : (e.t1 + e.r2) / 2);
  const Number tx_dipole = row.number("TxDipole");
  const bool beyond = e.r1 > e.t2;
  const double gap = beyond ? e.r1 - e.t2 : e.t1 - e.r2;
  row.put("NLevel", quotient(gap, tx_dipole));
  row.put_sense(beyond ? 1 : -1);
  row.put("PseudoDepth", std::fabs(gap) / 2);
}

void apply_schlumberger_rule(Row& row, const ElectrodePairs& e) {
  row.put("PlotPoint", e.rx_centre());
  row.put("NLevel", quotient(e.r1 - e.t1, row.number("Dipole")));
  row.put_sense(1);
  const Number n_level = row.number("NLevel");
  const Number dipole = row.number("Dipole");
  row.put("PseudoDepth", n_level && dipole ? Number(*dipole * (*n_level + 1) / 2) : std::nullopt);
}

void apply_general_rule(Row& row, const ElectrodePairs& e) {
  const GeneralPlacement p = general_placement(e);
  row.put_sense(p.sense);
  row.put("PlotPoint", p.plot_point);
  row.put("PseudoDepth", p.pseudo_depth);
  if (p.touching)
    row.put("NLevel", 0.0);
  else
    row.put("NLevel", quotient(row.number("PseudoDepth"), row.number("Dipole")));
}

void update_row(Row& row) {
  const Number type_number = row.number("SurveyType");
  const std::optional<int> type =
      type_number ? std::optional<int>(static_cast<int>(*type_number)) : std::nullopt;
  const Number downhole = row.number("DownholeDataType");
  const double d = downhole ? *downhole : -99999.0;
  const bool crosshole = d == 3;
  const bool pole_tx = !crosshole && is_one_of(type, {SurveyType::PoleDipole, SurveyType::PolePole,
                                                      SurveyType::DownholePolePole});
  const bool pole_rx =
      !crosshole && is_one_of(type, {SurveyType::PolePole, SurveyType::DownholePolePole,
                                     SurveyType::DipolePole, SurveyType::Csem});

  const auto tx = electrode_pair(row.number("C1"), pole_tx ? Number() : row.number("C2"), pole_tx);
  const auto rx = electrode_pair(row.number("P1"), pole_rx ? Number() : row.number("P2"), pole_rx);
  if (!tx || !rx) throw Failure{PlotPointStatus::station_missing};
  const ElectrodePairs e{tx->low, tx->high, rx->low, rx->high};

  row.put("TxDipole", e.tx_length());
  row.put("RxDipole", e.rx_length());
  if (d <= 0) set_dipole_defaults(row, type, e);

  if (is_one_of(type, {SurveyType::GradientArray})) {
    row.put("PlotPoint", e.rx_centre());
    row.copy("NLevel", "TxLineNumber");
    row.put_sense(1);
    row.put("PseudoDepth", e.rx_length() / 2);
  } else if (is_one_of(type, {SurveyType::Rip})) {
    row.copy("PlotPoint", "RxLineNumber");
    row.put("NLevel", 1.0);
    row.put_sense(1);
    row.put("PseudoDepth", e.rx_length() / 2);
  } else if (is_one_of(type, {SurveyType::Csem})) {
    apply_csem_rule(row, e);
  } else if (is_one_of(type, {SurveyType::Schlumberger})) {
    apply_schlumberger_rule(row, e);
  } else if (d > 0 && d < 3) {
    row.put("PlotPoint", e.rx_centre());
    row.put("NLevel", 1.0);
    row.put_sense(1);
    row.put("PseudoDepth", e.rx_length() / 2);
  } else {
    apply_general_rule(row, e);
  }
}

}  // namespace

PlotPointStatus update_reading_plot_point(dao::Recordset& rs) {
  std::array<dao::Value, geometry_columns.size()> saved;
  auto restore = [&] {
    for (size_t i = 0; i < geometry_columns.size(); ++i)
      rs.Fields(geometry_columns[i]).set(saved[i]);
  };
  try {
    for (size_t i = 0; i < geometry_columns.size(); ++i)
      saved[i] = rs.Fields(geometry_columns[i]).value();
  } catch (const dao::Error& error) {
    if (error.number() == dao::err::ItemNotFound) return PlotPointStatus::column_missing;
    throw;
  }
  Row row(rs);
  try {
    update_row(row);
    return PlotPointStatus::done;
  } catch (const Failure& failure) {
    restore();
    return failure.status;
  } catch (const dao::Error& error) {
    // A column the rule reads is missing, or a value does not fit its column.
    restore();
    if (error.number() == dao::err::ItemNotFound) return PlotPointStatus::column_missing;
    if (error.number() == dao::err::Overflow) return PlotPointStatus::undefined_value;
    throw;
  }
}

}  // namespace orvex::geometry
