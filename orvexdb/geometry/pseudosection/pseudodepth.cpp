#include "geometry/pseudosection/pseudodepth.h"

#include "db/db_helpers.h"
#include "db/readings/reading_write_back.h"
#include "db/readings/survey_types.h"
#include "geometry/pseudosection/electrode_pairs.h"
#include "util/runtime/program_preferences.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::geometry {

namespace {

using kestrine::dao::Value;
// A column value; empty where the value is missing (Null).
using Num = std::optional<double>;

// A step that cannot be carried out: skipped, its column keeps its value.
struct StepFailed {};

Num add(Num a, Num b) { return a && b ? Num(*a + *b) : Num(); }
Num sub(Num a, Num b) { return a && b ? Num(*a - *b) : Num(); }
Num mul(Num a, Num b) { return a && b ? Num(*a * *b) : Num(); }
Num half(Num a) { return a ? Num(*a / 2) : Num(); }
Num absolute(Num a) { return a ? Num(std::abs(*a)) : Num(); }
Num quotient(Num a, Num b) {
  if (!a) return {};
  if (!b) return {};
  if (*b == 0) throw StepFailed{};
  return *a / *b;
}
// A comparison with a missing value is false.
bool lt(Num a, Num b) { return a && b && *a < *b; }
bool gt(Num a, Num b) { return a && b && *a > *b; }
bool ge(Num a, Num b) { return a && b && *a >= *b; }
bool eq(Num a, Num b) { return a && b && *a == *b; }
// The smaller value, which must be a number.
Num minimum(Num a, Num b) {
  Num r = lt(a, b) ? a : b;
  if (!r) throw StepFailed{};
  return r;
}

// A column the table lacks (an older layout the structure upgrade has not finished):
// the one failure the rules pass over. Any other failure goes on to the caller.
template <class Work>
bool unless_column_missing(Work&& work) {
  try {
    work();
    return true;
  } catch (const kestrine::dao::Error& e) {
    if (e.number() != kestrine::dao::err::ItemNotFound) throw;
    kestrine::debuglog::note_ignored_failure("pseudodepth rule on a missing column", e.what());
  }
  return false;
}

// The fields the rules write.
enum Written : size_t { kPlotPoint, kPseudoDepth, kNLevel, kReadingSense };
constexpr const char* kWrittenColumns[] = {"PlotPoint", "PseudoDepth", "NLevel", "ReadingSense"};

using Read = PseudodepthRead;
constexpr const char* kReadColumns[] = {
    "SurveyType", "DownholeDataType", "C1",       "C2",           "P1",
    "P2",         "Dipole",           "TxDipole", "RxLineNumber", "NLevel"};
static_assert(std::size(kReadColumns) == PseudodepthReads::kCount);

class Row {
 public:
  Row(kestrine::dao::Recordset& rs, db::ReadingWriteBack& out, const PseudodepthColumns& columns,
      const PseudodepthReads& reads)
      : rs_(rs), out_(out), columns_(columns), reads_(reads) {}

  // A column's value, as set for this reading (by the rules or by the pass they are part
  // of) or else as stored; a column the table lacks throws.
  Num get(Read column) {
    const auto c = static_cast<size_t>(column);
    const int written = reads_.in_out[c];
    const Value* set = written >= 0 ? out_.set_value(static_cast<size_t>(written)) : nullptr;
    const int at = reads_.in_view[c];
    const Value& v =
        set ? *set : (at >= 0 ? rs_.Fields(at) : rs_.Fields(kReadColumns[c])).value_ref();
    if (v.is_null()) return {};
    return v.as_double();
  }
  // Carries out one step: the value goes into the column (Null when missing). A step
  // that cannot be computed, or a column the table lacks, leaves the column as it is.
  template <class Compute>
  void step(Written column, Compute&& compute) {
    unless_column_missing([&] {
      Num v;
      try {
        v = compute();
      } catch (const StepFailed&) {
        return;  // skipped; the next step goes on
      }
      set(column, v ? Value(*v) : Value());
      if (column == kNLevel) nlevel_ = v;
    });
  }
  void sense(int value) {
    unless_column_missing([&] { set(kReadingSense, Value(value)); });
  }
  // NLevel as it stands in the row being edited.
  Num nlevel() {
    if (!nlevel_read_) {
      nlevel_read_ = true;
      if (!unless_column_missing([&] { nlevel_ = get(Read::NLevel); })) nlevel_.reset();
    }
    return nlevel_;
  }

 private:
  void set(Written column, const Value& value) {
    const size_t at[] = {columns_.plot_point, columns_.pseudo_depth, columns_.nlevel,
                         columns_.reading_sense};
    out_.set(at[column], value);
  }

  kestrine::dao::Recordset& rs_;
  db::ReadingWriteBack& out_;
  const PseudodepthColumns& columns_;
  const PseudodepthReads& reads_;
  Num nlevel_;
  bool nlevel_read_ = false;
};

// A test of the rules on columns the table may lack: a test that cannot be evaluated
// counts as holding.
template <class Test>
bool holds(Test&& test) {
  bool result = true;
  unless_column_missing([&] { result = test(); });
  return result;
}

// The electrode stations and dipole a reading's rules start from (missing where unset), the
// transmitter's and receiver's centres and the receiver's span.
struct Electrodes {
  Num c1, c2, p1, p2, d, tc, rc, s;
};

// A value of the row, missing where the table lacks its column.
Num read_or_missing(Row& row, Read c) {
  Num v;
  unless_column_missing([&] { v = row.get(c); });
  return v;
}

// Pole-dipole: the level and depth from the side of the receiver the current electrode lies.
void pole_dipole_depth(Row& row, const Electrodes& e) {
  const Num c1 = e.c1, p1 = e.p1, p2 = e.p2, d = e.d, s = e.s;
  if (lt(c1, p1)) {
    row.sense(1);
    row.step(kNLevel,
             [&] { return gt(s, Num(0.0)) ? quotient(sub(p1, c1), s) : quotient(sub(p1, c1), d); });
    row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p1))); });
  } else if (gt(c1, p2)) {
    row.sense(-1);
    row.step(kNLevel,
             [&] { return gt(s, Num(0.0)) ? quotient(sub(c1, p2), s) : quotient(sub(c1, p2), d); });
    row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p2))); });
  } else if (eq(s, Num(1.0))) {
    row.step(kPseudoDepth, [&] { return c1; });
    row.step(kNLevel, [&] { return c1; });
  } else {
    row.sense(0);
    if (lt(absolute(sub(c1, p1)), absolute(sub(c1, p2)))) {
      row.step(kNLevel, [&] { return quotient(sub(c1, p1), s); });
      row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p1))); });
    } else {
      row.step(kNLevel, [&] { return quotient(sub(p2, c1), s); });
      row.step(kPseudoDepth, [&] { return half(absolute(sub(p2, c1))); });
    }
  }
}

// Crosshole (downhole data type 3): the plot point between the nearest electrodes of the
// two holes.
void crosshole_depth(Row& row, const Electrodes& e) {
  const Num c1 = e.c1, c2 = e.c2, p1 = e.p1, p2 = e.p2, d = e.d;
  row.step(kPlotPoint, [&] {
    if (lt(c2, p1)) return half(add(c2, p1));
    if (gt(c1, p2)) return half(add(c1, p2));
    if (lt(absolute(sub(c1, p1)), absolute(sub(c2, p2)))) return half(add(c1, p1));
    return half(add(c2, p2));
  });
  if (gt(p1, c2)) {
    row.step(kNLevel, [&] { return sub(p1, c2); });
    row.sense(1);
    row.step(kPseudoDepth, [&] { return half(absolute(sub(p1, c2))); });
  } else if (gt(c1, p2)) {
    row.step(kNLevel, [&] { return sub(c1, p2); });
    row.sense(-1);
    row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p2))); });
  } else {
    row.sense(0);
    row.step(kNLevel, [&] {
      return ge(c1, p1) ? sub(quotient(sub(c1, p1), d), Num(1.0))
                        : sub(quotient(sub(p2, c1), d), Num(1.0));
    });
    row.step(kPseudoDepth, [&] { return half(mul(row.nlevel(), d)); });
  }
}

// Dipole-pole: the level and depth from the side of the receiver the dipole lies.
void dipole_pole_depth(Row& row, const Electrodes& e) {
  const Num c1 = e.c1, c2 = e.c2, p1 = e.p1, d = e.d;
  if (lt(c2, p1)) {
    row.sense(1);
    row.step(kNLevel, [&] { return quotient(sub(p1, c2), d); });
    row.step(kPseudoDepth, [&] { return half(absolute(sub(p1, c2))); });
  } else if (gt(c1, p1)) {
    row.sense(-1);
    row.step(kNLevel, [&] { return quotient(sub(c1, p1), d); });
    row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p1))); });
  } else {
    row.sense(0);
    if (lt(absolute(sub(c1, p1)), absolute(sub(c2, p1)))) {
      row.step(kNLevel, [&] { return quotient(sub(c1, p1), d); });
      row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p1))); });
    } else {
      row.step(kNLevel, [&] { return quotient(sub(p1, c2), d); });
      row.step(kPseudoDepth, [&] { return half(absolute(sub(p1, c2))); });
    }
  }
}

// CSEM: the level in transmitter dipoles `t`.
void csem_depth(Row& row, const Electrodes& e, Num t) {
  const Num c1 = e.c1, c2 = e.c2, p1 = e.p1, p2 = e.p2;
  row.step(kPlotPoint, [&] { return lt(c1, p1) ? half(add(c2, p1)) : half(add(c1, p1)); });
  if (gt(p1, c2)) {
    row.step(kNLevel, [&] { return quotient(sub(p1, c2), t); });
    row.sense(1);
    row.step(kPseudoDepth, [&] { return half(absolute(sub(p1, c2))); });
  } else {
    row.step(kNLevel, [&] { return quotient(sub(c1, p2), t); });
    row.sense(-1);
    row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p2))); });
  }
}

// The dipole-dipole family, with the bipole convention (4) measured between the centres.
void dipole_dipole_family_depth(Row& row, const Electrodes& e) {
  const Num c1 = e.c1, c2 = e.c2, p1 = e.p1, p2 = e.p2, d = e.d, tc = e.tc, rc = e.rc, s = e.s;
  const bool bipole = util::program_preferences().plotpoint_convention == 4;
  const Num span = sub(p2, p1);
  if (gt(p1, c2) || gt(c1, p2)) {
    // Separated dipoles: the gap runs from the transmitter's near end (or centre) to the
    // receiver's, forward when the receiver lies beyond the transmitter.
    const bool forward = gt(p1, c2);
    const Num from = forward ? (bipole ? tc : c2) : (bipole ? rc : p2);
    const Num to = forward ? (bipole ? rc : p1) : (bipole ? tc : c1);
    row.step(kNLevel, [&] {
      return gt(s, Num(0.0)) ? quotient(sub(to, from), span) : quotient(sub(to, from), d);
    });
    row.step(kPseudoDepth, [&] { return half(absolute(sub(to, from))); });
    row.sense(forward ? 1 : -1);
  } else {
    if (bipole) {
      row.step(kNLevel, [&] {
        return ge(c1, p1) ? quotient(sub(tc, rc), span) : quotient(sub(rc, tc), span);
      });
      row.step(kPseudoDepth, [&] { return half(absolute(sub(rc, tc))); });
    } else {
      row.step(kNLevel, [&] {
        return ge(c1, p1) ? sub(quotient(sub(c1, p1), span), Num(1.0))
                          : sub(quotient(sub(p2, c1), span), Num(1.0));
      });
      row.step(kPseudoDepth, [&] {
        const Num n1 = add(row.nlevel(), Num(1.0));
        return gt(s, Num(0.0)) ? half(mul(n1, s)) : half(mul(n1, d));
      });
    }
    row.sense(0);
  }
}

void recalc_row(Row& row) {
  auto col = [&row](Read c) { return [&row, c] { return row.get(c); }; };
  auto read = [&row](Read c) { return read_or_missing(row, c); };
  // Missing columns count as missing values in the formulas.
  const Num c1 = read(Read::C1), c2 = read(Read::C2), p1 = read(Read::P1), p2 = read(Read::P2);
  const Num d = read(Read::Dipole);
  const Num tc = half(add(c1, c2)), rc = half(add(p1, p2));
  const Num s = absolute(sub(p2, p1));
  const Electrodes e{c1, c2, p1, p2, d, tc, rc, s};
  const bool receiver_missing = station_missing(p1) || station_missing(p2);
  // The rules write no survey type: it is read once, where the column is there.
  std::optional<Num> survey_type;
  auto type_is = [&](db::SurveyType type) {
    return holds([&] {
      if (!survey_type) survey_type = col(Read::SurveyType)();
      return eq(*survey_type, Num(db::code(type)));
    });
  };
  // DownholeDataType is read with Null as -99999.
  auto downhole = [&]() -> Num {
    const Num v = row.get(Read::DownholeDataType);
    return v ? v : Num(-99999.0);
  };

  if (type_is(db::SurveyType::Tem)) {
    row.step(kPseudoDepth, [] { return Num(0.0); });
    row.sense(1);
  } else if (type_is(db::SurveyType::GradientArray)) {
    row.step(kPlotPoint, [&] { return rc; });
    row.step(kPseudoDepth, [&] { return half(s); });
    row.step(kNLevel, [] { return Num(1.0); });
    row.sense(1);
  } else if (type_is(db::SurveyType::Rip)) {
    row.step(kPlotPoint, col(Read::RxLineNumber));
    row.step(kPseudoDepth, [&] { return half(s); });
    row.step(kNLevel, [] { return Num(1.0); });
    row.sense(1);
  } else if (type_is(db::SurveyType::PoleDipole)) {
    pole_dipole_depth(row, e);
  } else if (holds([&] { return eq(downhole(), Num(3.0)); })) {  // Crosshole
    crosshole_depth(row, e);
  } else if (type_is(db::SurveyType::DipolePole)) {
    dipole_pole_depth(row, e);
  } else if (type_is(db::SurveyType::PolePole)) {
    row.sense(lt(c1, p1) ? 1 : (gt(c1, p1) ? -1 : 0));
    row.step(kNLevel, [&] { return quotient(absolute(sub(p1, c1)), d); });
    row.step(kPseudoDepth, [&] { return half(absolute(sub(c1, p1))); });
  } else if (type_is(db::SurveyType::Csem)) {
    csem_depth(row, e, read(Read::TxDipole));
  } else if (type_is(db::SurveyType::Schlumberger)) {
    row.step(kNLevel, [&] { return quotient(sub(minimum(p1, p2), minimum(c1, c2)), d); });
    row.sense(1);
    row.step(kPseudoDepth, [&] { return half(mul(add(row.nlevel(), Num(1.0)), d)); });
  } else if (type_is(db::SurveyType::DipoleDipole) && eq(absolute(sub(c1, c2)), Num(1.0)) &&
             receiver_missing && holds([&] {
               const Num h = downhole();
               return h && *h <= 0;
             })) {
    // Only a reading without its receiver electrodes: with them the dipole-dipole family
    // gives a 1 m survey its own n-levels instead of one level for every reading.
    row.step(kPseudoDepth, [&] { return half(d); });
    row.step(kNLevel, [] { return Num(1.0); });
  } else {  // the dipole-dipole family
    dipole_dipole_family_depth(row, e);
  }
}

}  // namespace

PseudodepthReads::PseudodepthReads(kestrine::dao::Recordset& view,
                                   const db::ReadingWriteBack& out) {
  for (size_t c = 0; c < kCount; ++c) {
    in_view[c] = db::field_index(view, kReadColumns[c]);
    in_out[c] = out.column_number(kReadColumns[c]);
  }
}

void recalc_pseudodepth_of_reading(kestrine::dao::Recordset& view, db::ReadingWriteBack& out,
                                   const PseudodepthColumns& columns,
                                   const PseudodepthReads& reads) {
  Row row(view, out, columns, reads);
  recalc_row(row);
}

void recalc_pseudodepth(db::SurveyDatabase& survey, std::string_view condition) {
  recalc_pseudodepth(survey.database, condition);
}

void recalc_pseudodepth(kestrine::dao::Database& database, std::string_view condition) {
  const std::string where = condition.empty() ? std::string() : " WHERE " + std::string(condition);
  // The statement a failure names is the one the pass stands for.
  const std::string shown = "Select * FROM [Readings Data Table]" + where;
  kestrine::dao::Recordset rs;
  const bool opened = kestrine::debuglog::ignore_failure<kestrine::dao::Error>(
      "an invalid condition changes nothing", [&] {
        // The rules read and write these columns only: a view of them fetches a row in a
        // fraction of the time every column takes.
        const std::string sql =
            db::select_present_columns(database, "Readings Data Table",
                                       {"ReadingID", "SurveyType", "DownholeDataType", "C1", "C2",
                                        "P1", "P2", "Dipole", "TxDipole", "RxLineNumber",
                                        "PlotPoint", "PseudoDepth", "NLevel", "ReadingSense"}) +
            where;
        rs = database.OpenRecordset(sql, kestrine::dao::RecordsetType::ReadOnlyDynaset);
      });
  kestrine::dao::layer_state().current_sql = shown;
  if (!opened) return;
  // Each reading's results go back with one bound UPDATE: an edit through a dynaset
  // reads the row again, and again after the update.
  db::ReadingWriteBack out(
      database, rs,
      std::vector<std::string>(std::begin(kWrittenColumns), std::end(kWrittenColumns)));
  const PseudodepthColumns columns{kPlotPoint, kPseudoDepth, kNLevel, kReadingSense};
  const PseudodepthReads reads(rs, out);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    out.begin_reading();
    recalc_pseudodepth_of_reading(rs, out, columns, reads);
    out.write(rs.Fields("ReadingID").value());
  }
  rs.Close();
}

}  // namespace orvex::geometry
