#include "processing/readings/dipole_summing.h"

#include "db/readings/array_types.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/reading_record.h"
#include "db/readings/reading_records_state.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "db/survey_recordsets.h"
#include "processing/processing_state.h"
#include "processing/decay/reading_chargeability.h"
#include "processing/window_sets/window_rows.h"
#include "util/numbers/number_format.h"

#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "util/math/angles.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace orvex::processing {

namespace {

using kestrine::dao::Value;

constexpr double kPi = util::pi_as_stored;
constexpr double kTolerance = 0.1;
constexpr const char* kSummedPrefix = "Summed Dipoles ";

enum class Mark { Unmarked, Used, Excluded };

struct PassReading {
  db::ReadingWithTexts r;
  Mark mark = Mark::Unmarked;
};

bool near(double a, double b) { return std::fabs(a - b) < kTolerance; }

bool in_group(const db::ReadingWithTexts& r, const db::ReadingWithTexts& start) {
  return near(r.C1, start.C1) && near(r.C2, start.C2) && r.TimeWindows == start.TimeWindows &&
         r.NumSamples == start.NumSamples && r.SurveyType == start.SurveyType;
}

void keep_sql(const std::string& sql) { kestrine::dao::layer_state().current_sql = sql; }

std::string qualifying_query(int32_t node_id) {
  return "SELECT * FROM [Readings Data Table] WHERE Owner = " + std::to_string(node_id);
}

int32_t qualifying_count(kestrine::dao::Database& db, int32_t node_id) {
  const std::string sql = qualifying_query(node_id) +
                          " AND DataType = 1 AND RxDipole > 0 AND ReadingSense <> 0 AND "
                          "UseReading=-1 AND UseRes=-1 AND SamplesPerSecond = 0";
  keep_sql(sql);
  kestrine::dao::Recordset rs = db.OpenRecordset(sql, kestrine::dao::RecordsetType::Snapshot);
  return static_cast<int32_t>(rs.RecordCount());
}

std::vector<PassReading> read_pass(kestrine::dao::Database& db, int32_t node_id, int32_t sense,
                                   const std::vector<int32_t>& excluded, const SummingRows& rows) {
  const std::string sql =
      qualifying_query(node_id) +
      " AND DataType = 1 AND RxDipole > 0 AND ReadingSense = " + std::to_string(sense) +
      " AND UseReading = -1 AND UseRes = -1 AND SamplesPerSecond = 0 "
      "ORDER BY C1,C2,P1,P2";
  // The reading's window set is found through the window-set recordset.
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.time_windows.open)
    db::open_table_recordset(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
  keep_sql(sql);
  // Rows are fixed when the pass starts: the sums stored during it are not seen.
  kestrine::dao::Recordset rs = db.OpenRecordset(sql, kestrine::dao::RecordsetType::Snapshot);
  std::vector<PassReading> pass;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    PassReading p;
    int32_t owner = node_id;
    int32_t file_id = -1;
    rows.read(rs, owner, file_id, p.r);
    p.r.SurveyFileID = file_id;
    if (std::find(excluded.begin(), excluded.end(), file_id) != excluded.end())
      p.mark = Mark::Excluded;
    pass.push_back(std::move(p));
  }
  return pass;
}

// Loads the stored window set `id` as the current set (with the given Mx window); false
// when there is no such set.
bool load_window_set(int32_t id, float mx_start, float mx_end) {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.time_windows.open)
    db::open_table_recordset(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
  kestrine::dao::Recordset& table = survey.time_windows.rs;
  table.FindFirst("ID = ?", {Value(id)});
  if (table.NoMatch()) return false;
  std::optional<processing::TimeWindowSet> set = processing::read_window_row(table, false);
  if (!set) return false;
  set->ID = id;
  if (mx_start > 0 && mx_start < mx_end) {
    set->MxStart = mx_start;
    set->MxEnd = mx_end;
  }
  processing::current_window_set() = *set;
  return true;
}

using Levels = std::vector<std::vector<size_t>>;

// The summed reading of a complete chain, as the reading store takes it.
db::ReadingWithTexts summed_reading(const std::vector<PassReading>& pass, const Levels& levels) {
  const db::ReadingWithTexts& s = pass[levels.front().front()].r;
  const db::ReadingWithTexts& last = pass[levels.back().back()].r;
  // A fresh record: nothing of another reading may reach the new row.
  db::ReadingWithTexts r;
  r.reset_measured_values(s.NumSamples);
  r.NumSamples = s.NumSamples;
  r.ReadingDateTime = s.ReadingDateTime;
  r.TimeWindows = s.TimeWindows;
  r.Gain = s.Gain;
  r.Dipole = s.Dipole;
  r.C1 = s.C1;
  r.C2 = s.C2;
  r.TxLine = s.TxLine;
  r.TxLineNumber = s.TxLineNumber;
  r.Tx2Line = s.Tx2Line;
  r.Tx2LineNumber = s.Tx2LineNumber;
  r.C1X = s.C1X, r.C1Y = s.C1Y, r.C1Z = s.C1Z, r.C1Depth = s.C1Depth;
  r.C2X = s.C2X, r.C2Y = s.C2Y, r.C2Z = s.C2Z, r.C2Depth = s.C2Depth;
  r.MapC1X = s.MapC1X, r.MapC1Y = s.MapC1Y, r.MapC2X = s.MapC2X, r.MapC2Y = s.MapC2Y;
  r.RxLine = s.RxLine;
  r.RxLineNumber = s.RxLineNumber;
  r.Rx2Line = s.Rx2Line;
  r.Rx2LineNumber = s.Rx2LineNumber;
  r.P1 = s.P1;
  r.P1X = s.P1X, r.P1Y = s.P1Y, r.P1Z = s.P1Z, r.P1Depth = s.P1Depth;
  r.MapP1X = s.MapP1X, r.MapP1Y = s.MapP1Y;
  r.MxStart = s.MxStart;
  r.MxEnd = s.MxEnd;
  r.DataType = s.DataType;
  r.DataTypeName = s.DataTypeName;
  r.SurveyType = s.SurveyType;
  r.ArrayTypeName = db::array_type_name(s.SurveyType);
  r.P2 = last.P2;
  r.P2X = last.P2X, r.P2Y = last.P2Y, r.P2Z = last.P2Z, r.P2Depth = last.P2Depth;
  r.MapP2X = last.MapP2X, r.MapP2Y = last.MapP2Y;
  r.UseReading = -1;
  r.UseRes = -1;
  r.UseIP = -1;
  for (const auto& level : levels)
    if (std::none_of(level.begin(), level.end(), [&](size_t k) { return pass[k].r.UseIP != 0; }))
      r.UseIP = 0;

  const float i0 = s.TransmitterCurrent;
  double voltage = 0, sp = 0, sd2 = 0;
  int32_t total = 0;
  for (const auto& level : levels) {
    double level_sum = 0;
    for (const size_t k : level) {
      const db::ReadingWithTexts& x = pass[k].r;
      // Each voltage is brought to the start reading's current.
      const float factor = i0 / x.TransmitterCurrent;
      level_sum += x.PrimaryVoltage * static_cast<double>(factor);
      sp += x.SelfPotential;
      sd2 += x.SD * x.SD;
      ++total;
    }
    voltage += level_sum / static_cast<double>(level.size());
  }
  r.PrimaryVoltage = voltage;
  r.SelfPotential = sp / total;
  r.SD = std::sqrt(sd2 / total);
  r.RepeatCount = total;

  // The chain shares one window set: the summed decay keeps the start's times, widths
  // and third values.
  const int32_t n = std::min(s.NumSamples, s.ReadingData.windows());
  r.ReadingData.resize(std::max(s.NumSamples, 0));
  for (int32_t w = 1; w <= n; ++w)
    for (int value = 1; value <= 3; ++value)
      r.ReadingData.at(value, w) = s.ReadingData.at(value, w);
  for (int32_t w = 1; w <= r.ReadingData.windows(); ++w)
    for (int value = 4; value <= 6; ++value) r.ReadingData.at(value, w) = 0.0f;
  if (r.UseIP != 0) {
    int32_t m = 0;
    for (const auto& level : levels)
      for (const size_t k : level) {
        const db::ReadingWithTexts& x = pass[k].r;
        if (x.UseIP == 0) continue;
        ++m;
        const int32_t windows = std::min(n, x.ReadingData.windows());
        for (int32_t w = 1; w <= windows; ++w)
          for (int value = 4; value <= 6; ++value)
            r.ReadingData.at(value, w) += x.ReadingData.at(value, w);
      }
    if (m == 0) {
      r.UseIP = 0;
    } else {
      for (int32_t w = 1; w <= n; ++w)
        for (int value = 4; value <= 6; ++value)
          r.ReadingData.at(value, w) = r.ReadingData.at(value, w) / static_cast<float>(m);
    }
  }

  r.RxDipole = static_cast<float>(std::fabs(last.P2 - s.P1));
  const double g = db::calculate_geometric_factor(r.P1X, r.P1Y, r.P1Depth, r.P2X, r.P2Y, r.P2Depth,
                                                  r.C1X, r.C1Y, r.C1Depth, r.C2X, r.C2Y, r.C2Depth);
  r.GeometricFactor = g / 2.0 / kPi;
  r.TransmitterCurrent = i0;
  if (r.GeometricFactor != 0) {
    r.ApparentResistivity = std::fabs(r.PrimaryVoltage / i0 / r.GeometricFactor);
    r.UseRes = -1;
  } else {
    r.ApparentResistivity = -9999;
  }
  // The Mx comes from the start reading's own window set, whatever the display left as
  // the current set; the program's set is given back afterwards.
  processing::TimeWindowSet& current = processing::current_window_set();
  const processing::TimeWindowSet kept = current;
  if (load_window_set(s.TimeWindows, r.MxStart, r.MxEnd)) processing::calculate_reading_mx(r);
  current = kept;
  return r;
}

// Collects the chain of the start reading at `start`; an empty result when the start
// is given up. `next` receives where the walk goes on.
Levels collect_chain(std::vector<PassReading>& pass, size_t start, int32_t level_count,
                     size_t& next, bool& pass_ended) {
  const db::ReadingWithTexts& s = pass[start].r;
  pass[start].mark = Mark::Used;
  Levels levels{{start}};
  next = start + 1;
  size_t j = start + 1;
  for (; j < pass.size(); ++j) {
    PassReading& p = pass[j];
    if (p.mark != Mark::Unmarked) continue;
    if (!in_group(p.r, s)) {
      next = j;
      return {};
    }
    if (near(p.r.P1, s.P1) && near(p.r.P2, s.P2)) {
      levels.front().push_back(j);
      p.mark = Mark::Used;
      continue;
    }
    break;
  }
  if (j >= pass.size()) {
    pass_ended = true;
    return {};
  }
  double chain_end = s.P2;
  while (static_cast<int32_t>(levels.size()) < level_count) {
    std::vector<size_t> level;
    double level_end = chain_end;
    for (size_t k = start + 1; k < pass.size(); ++k) {
      const PassReading& p = pass[k];
      if (p.mark != Mark::Unmarked) continue;
      if (!in_group(p.r, s)) break;
      if (near(p.r.P1, chain_end)) {
        level.push_back(k);
        level_end = p.r.P2;
      } else if (p.r.P1 > chain_end) {
        break;
      }
    }
    if (level.empty()) return {};
    levels.push_back(std::move(level));
    chain_end = level_end;
  }
  // A voltage cannot be brought to a current of 0 or less.
  for (const auto& level : levels)
    for (const size_t k : level)
      if (!(pass[k].r.TransmitterCurrent > 0)) return {};
  return levels;
}

void remove_earlier_sums(kestrine::dao::Database& db, int32_t node_id, const std::string& name) {
  kestrine::dao::Recordset files =
      db.OpenRecordset("SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ?", {Value(name)});
  for (; !files.IsEOF(); files.MoveNext()) {
    const int32_t id = files.Fields("ID").value().as_long();
    keep_sql("DELETE FROM [Readings Data Table] WHERE Owner = " + std::to_string(node_id) +
             " AND SurveyFileID = " + std::to_string(id));
    db.Execute("DELETE FROM [Readings Data Table] WHERE Owner = ? AND SurveyFileID = ?",
               {Value(node_id), Value(id)});
  }
}

void run_summing(kestrine::dao::Database& db, int32_t node_id, float dipole_count,
                 const std::vector<int32_t>& excluded_file_ids, const SummingRows& rows,
                 int32_t& sum_count, int32_t& status) {
  const int32_t level_count = static_cast<int32_t>(std::ceil(dipole_count));
  const std::string file_name = summed_dipoles_file_name(dipole_count);
  remove_earlier_sums(db, node_id, file_name);
  int32_t& file_id = db::current_survey_file_id();
  file_id = -1;
  for (const int32_t sense : {1, -1}) {
    std::vector<PassReading> pass = read_pass(db, node_id, sense, excluded_file_ids, rows);
    size_t pos = 0;
    bool pass_ended = false;
    while (pos < pass.size() && !pass_ended) {
      if (pass[pos].mark != Mark::Unmarked) {
        ++pos;
        continue;
      }
      // A start without current makes no sum; it is passed over like a used reading.
      if (!(pass[pos].r.TransmitterCurrent > 0)) {
        pass[pos].mark = Mark::Used;
        ++pos;
        continue;
      }
      size_t next = pos + 1;
      const Levels levels = collect_chain(pass, pos, level_count, next, pass_ended);
      if (levels.empty()) {
        pos = next;
        continue;
      }
      if (file_id == -1) file_id = db::store_file_name(file_name, "Dipole summing");
      db::ReadingWithTexts& reading = db::current_reading();
      reading = summed_reading(pass, levels);
      int32_t owner = node_id;
      rows.store(owner, file_id, reading, status);
      if (status != 0) throw std::runtime_error("The summed reading could not be stored");
      ++sum_count;
      pos = pos + 1;
    }
  }
}

}  // namespace

std::string summed_dipoles_file_name(float dipole_count) {
  return kSummedPrefix + util::format_pattern(dipole_count, "0");
}

std::vector<int32_t> summed_dipole_file_ids(kestrine::dao::Database& db) {
  std::vector<int32_t> ids;
  const std::string sql = "SELECT ID, SurveyFile FROM [Survey Data Files]";
  keep_sql(sql);
  kestrine::dao::Recordset rs = db.OpenRecordset(sql, kestrine::dao::RecordsetType::Snapshot);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value name = rs.Fields("SurveyFile").value();
    if (!name.is_null() && name.as_text().starts_with(kSummedPrefix))
      ids.push_back(rs.Fields("ID").value().as_long());
  }
  return ids;
}

void sum_dipoles(int32_t node_id, float dipole_count, const std::vector<int32_t>& excluded_file_ids,
                 const SummingRows& rows, int32_t& sum_count, int32_t& status) {
  if (!(dipole_count > 1)) {
    status = -1;
    return;
  }
  // The chain tables hold kMaxSummingLevels levels: refused before anything is stored.
  if (std::ceil(dipole_count) > kMaxSummingLevels) {
    status = -1;
    kestrine::prompt::message_box("At most " + std::to_string(kMaxSummingLevels) +
                                  " consecutive dipoles can be summed");
    return;
  }
  kestrine::dao::Database& db = db::survey_database().database;
  const int32_t counted_before = sum_count;
  // Begun outside the handler: a transaction that cannot begin goes to the caller.
  std::optional<kestrine::dao::Transaction> transaction(std::in_place, db);
  try {
    if (qualifying_count(db, node_id) <= 1) {
      transaction->commit();
      status = -1;
      return;
    }
    run_summing(db, node_id, dipole_count, excluded_file_ids, rows, sum_count, status);
    transaction->commit();
  } catch (const std::exception& e) {
    transaction.reset();
    kestrine::debuglog::ignore_failure("the summing error is the one to show",
                                       [] { db::reopen_readings_recordset(); });
    sum_count = counted_before;
    status = -1;
    db::current_survey_file_id() = -1;
    kestrine::errors::show_error("An error occured while summing the dipoles: ", e);
  }
}

}  // namespace orvex::processing
