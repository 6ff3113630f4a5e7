#include "geometry/pseudosection/reading_plot_point.h"

#include "dao/dao_error.h"
#include "db/readings/survey_types.h"
#include "geometry/pseudosection/electrode_pairs.h"

#include "dao/recordset/field_positions.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace orvex::geometry {

namespace dao = kestrine::dao;

namespace {

using Number = std::optional<double>;  // nothing stands for Null

// The columns read and written here; the first seven are those it assigns.
namespace col {
enum Column : std::size_t {
  TxDipole,
  RxDipole,
  Dipole,
  PlotPoint,
  PseudoDepth,
  NLevel,
  ReadingSense,
  SurveyType,
  DownholeDataType,
  C1,
  C2,
  P1,
  P2,
  TxLineNumber,
  RxLineNumber,
};
}  // namespace col
using col::Column;
constexpr std::size_t kGeometryColumns = 7;
constexpr std::array<const char*, 15> kColumnNames = {
    "TxDipole", "RxDipole",     "Dipole",     "PlotPoint",        "PseudoDepth",
    "NLevel",   "ReadingSense", "SurveyType", "DownholeDataType", "C1",
    "C2",       "P1",           "P2",         "TxLineNumber",     "RxLineNumber"};

// Each reading asks for the same columns of the same view: found by name once for the view.
dao::Field field(dao::Recordset& rs, Column column) {
  thread_local dao::FieldPositions positions(kColumnNames);
  return positions(rs, column);
}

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

  Number number(Column column) {
    const dao::Value& v = field(rs_, column).value_ref();
    if (v.is_null()) return std::nullopt;
    return v.as_double();
  }
  void put(Column column, const Number& value) {
    if (value && !std::isfinite(*value)) throw Failure{PlotPointStatus::undefined_value};
    field(rs_, column).set(value ? dao::Value(*value) : dao::Value());
  }
  void put_sense(int sense) { field(rs_, col::ReadingSense).set(dao::Value(sense)); }
  void copy(Column to, Column from) { field(rs_, to).set(field(rs_, from).value()); }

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
  if (is_one_of(type, {SurveyType::Csem})) row.put(col::Dipole, 2 * e.tx_length());
  auto not_positive = [&row] {
    const Number dipole = row.number(col::Dipole);
    return dipole && *dipole <= 0;
  };
  if (not_positive() && type &&
      !is_one_of(type, {SurveyType::PolePole, SurveyType::DownholePolePole, SurveyType::DipolePole,
                        SurveyType::Csem}))
    row.put(col::Dipole, e.rx_length());
  if (not_positive() && type &&
      !is_one_of(type, {SurveyType::PoleDipole, SurveyType::GradientArray, SurveyType::PolePole}))
    row.put(col::Dipole, e.tx_length());
  if (not_positive()) row.put(col::Dipole, 100.0);
}

void apply_csem_rule(Row& row, const ElectrodePairs& e) {
  row.put(col::PlotPoint, e.t1 < e.r1 ? (e.t2 + e.r1) / 2 : (e.t1 + e.r2) / 2);
  const Number tx_dipole = row.number(col::TxDipole);
  const bool beyond = e.r1 > e.t2;
  const double gap = beyond ? e.r1 - e.t2 : e.t1 - e.r2;
  row.put(col::NLevel, quotient(gap, tx_dipole));
  row.put_sense(beyond ? 1 : -1);
  row.put(col::PseudoDepth, std::fabs(gap) / 2);
}

void apply_schlumberger_rule(Row& row, const ElectrodePairs& e) {
  row.put(col::PlotPoint, e.rx_centre());
  row.put(col::NLevel, quotient(e.r1 - e.t1, row.number(col::Dipole)));
  row.put_sense(1);
  const Number n_level = row.number(col::NLevel);
  const Number dipole = row.number(col::Dipole);
  row.put(col::PseudoDepth,
          n_level && dipole ? Number(*dipole * (*n_level + 1) / 2) : std::nullopt);
}

void apply_general_rule(Row& row, const ElectrodePairs& e) {
  const GeneralPlacement p = general_placement(e);
  row.put_sense(p.sense);
  row.put(col::PlotPoint, p.plot_point);
  row.put(col::PseudoDepth, p.pseudo_depth);
  if (p.touching)
    row.put(col::NLevel, 0.0);
  else
    row.put(col::NLevel, quotient(row.number(col::PseudoDepth), row.number(col::Dipole)));
}

void update_row(Row& row) {
  const Number type_number = row.number(col::SurveyType);
  std::optional<int> type;
  if (type_number) type = static_cast<int>(*type_number);
  const Number downhole = row.number(col::DownholeDataType);
  const double d = downhole ? *downhole : -99999.0;
  const bool crosshole = d == 3;
  const bool pole_tx = !crosshole && is_one_of(type, {SurveyType::PoleDipole, SurveyType::PolePole,
                                                      SurveyType::DownholePolePole});
  const bool pole_rx =
      !crosshole && is_one_of(type, {SurveyType::PolePole, SurveyType::DownholePolePole,
                                     SurveyType::DipolePole, SurveyType::Csem});

  const auto tx =
      electrode_pair(row.number(col::C1), pole_tx ? Number() : row.number(col::C2), pole_tx);
  const auto rx =
      electrode_pair(row.number(col::P1), pole_rx ? Number() : row.number(col::P2), pole_rx);
  if (!tx || !rx) throw Failure{PlotPointStatus::station_missing};
  const ElectrodePairs e{tx->low, tx->high, rx->low, rx->high};

  row.put(col::TxDipole, e.tx_length());
  row.put(col::RxDipole, e.rx_length());
  if (d <= 0) set_dipole_defaults(row, type, e);

  if (is_one_of(type, {SurveyType::GradientArray})) {
    row.put(col::PlotPoint, e.rx_centre());
    row.copy(col::NLevel, col::TxLineNumber);
    row.put_sense(1);
    row.put(col::PseudoDepth, e.rx_length() / 2);
  } else if (is_one_of(type, {SurveyType::Rip})) {
    row.copy(col::PlotPoint, col::RxLineNumber);
    row.put(col::NLevel, 1.0);
    row.put_sense(1);
    row.put(col::PseudoDepth, e.rx_length() / 2);
  } else if (is_one_of(type, {SurveyType::Csem})) {
    apply_csem_rule(row, e);
  } else if (is_one_of(type, {SurveyType::Schlumberger})) {
    apply_schlumberger_rule(row, e);
  } else if (d > 0 && d < 3) {
    row.put(col::PlotPoint, e.rx_centre());
    row.put(col::NLevel, 1.0);
    row.put_sense(1);
    row.put(col::PseudoDepth, e.rx_length() / 2);
  } else {
    apply_general_rule(row, e);
  }
}

}  // namespace

PlotPointStatus update_reading_plot_point(dao::Recordset& rs) {
  std::array<dao::Value, kGeometryColumns> saved;
  auto restore = [&] {
    for (size_t i = 0; i < kGeometryColumns; ++i) field(rs, Column(i)).set(saved[i]);
  };
  try {
    for (size_t i = 0; i < kGeometryColumns; ++i)
      saved[i].assign_keeping_storage(field(rs, Column(i)).value_ref());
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
