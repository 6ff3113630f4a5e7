#include "import/em_averaging/em_averaging.h"

#include "db/db_helpers.h"
#include "db/readings/reading_record.h"
#include "db/readings/reading_data_blob.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/row_copy/reading_row_copy.h"
#include "import/em_averaging/em_average_state.h"
#include "import/em_averaging/em_decay_merge.h"
#include "import/em_averaging/em_merge_windows.h"
#include "import/import_state.h"
#include "util/numbers/number_format.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include "errors/error_report.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace orvex::import {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr int kWorkingValue = 4;
constexpr int16_t kTrue = -1;

// A WHERE text with the values its placeholders take.
struct Condition {
  std::string sql;
  std::vector<Value> params;

  Condition with(std::string_view more, std::vector<Value> values = {}) const {
    Condition c{sql + std::string(more), params};
    c.params.insert(c.params.end(), values.begin(), values.end());
    return c;
  }
};

// The plot point as the statements compare it: rounded to one decimal, so that two list
// points with the same one-decimal text share one averaged row.
double one_decimal(double plot_point) {
  const std::string text = util::format_pattern(plot_point, "0.0", '.');
  double value = plot_point;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void set_em_value(int32_t p, int32_t column, double value) {
  auto& table = view::view_state().em_plot_point_values;
  const auto row = static_cast<size_t>(p);
  if (table.size() <= row) table.resize(row + 1);
  auto& values = table[row];
  const auto at = static_cast<size_t>(column);
  if (values.size() <= at) values.resize(at + 1, 0.0);
  values[at] = value;
}

bool is_time_series(const db::ReadingWithTexts& r) { return r.SamplesPerSecond > 0; }

// Value i (from 1) as averaging reads it: the working value, or a time series' sample.
double working_value(const db::ReadingWithTexts& r, int32_t i) {
  if (i < 1 || i > r.ReadingData.windows()) return kMissingDecay;
  return r.ReadingData.at(is_time_series(r) ? 1 : kWorkingValue, i);
}

// A row read through the reading copy, with the owner and file it belongs to.
struct ReadRow {
  db::ReadingWithTexts record;
  int32_t owner = 0;
  int32_t file_id = 0;
};

ReadRow read_row(Recordset& rs, int32_t owner) {
  ReadRow row;
  row.owner = owner;
  dbmaint::read_reading_record(rs, false, row.owner, row.file_id, row.record);
  return row;
}

void add_row(const ReadRow& row, Recordset& readings) {
  // The write stores and updates the row; the scope only cancels an add it left open.
  kestrine::dao::RowEdit edit = kestrine::dao::RowEdit::add(readings);
  dbmaint::write_reading_record(row.owner, row.file_id, row.record, readings);
}

class LineAverager {
 public:
  LineAverager(int32_t mode, int32_t owner, const std::string& rx_line, const std::string& tx_line,
               std::span<const double> plot_points, Recordset& readings)
      : mode_(mode),
        owner_(owner),
        plot_points_(plot_points),
        readings_(readings),
        db_(db::survey_database().database),
        set_(em_average_state().merge_window_set),
        n_(std::min({set_.NumWindows, static_cast<int32_t>(set_.Windows.size()),
                     static_cast<int32_t>(set_.Widths.size())})) {
    line_.sql = "Owner = ? AND SurveyType = ? AND RxLine = ? AND TxLine = ?";
    line_.params = {Value(owner), Value(db::code(db::SurveyType::Tem)), Value(rx_line),
                    Value(tx_line)};
  }

  void run(int32_t first, int32_t last) {
    // Without a chosen set nothing can be merged, and no row may claim set 0.
    if (set_.ID <= 0 || n_ < 1)
      throw std::runtime_error("No window set has been chosen for merging");
    // A centre beyond the merge set lowers the setting itself, for later calls too.
    util::ProgramPreferences& prefs = util::program_preferences();
    if (auto marker = merge_range(set_, prefs.tem_merge_centre_window, prefs.tem_merge_taper_width))
      import_state().tem_merge_marker = *marker;
    first = std::max(first, 1);
    last = std::min(last, static_cast<int32_t>(plot_points_.size()));
    const std::vector<std::optional<std::string>> components = line_components();
    for (const auto& component : components) {
      const Condition pass =
          component ? line_.with(" AND Component = ?", {Value(*component)}) : line_;
      run_pass(pass, first, last);
    }
  }

 private:
  // The line's components in order, Null and empty ones left out; one pass without a
  // component when there is none.
  std::vector<std::optional<std::string>> line_components() {
    Recordset rs = db::open_kept(db_,
                                 "Select DISTINCT Component FROM [Readings Data Table] WHERE "
                                 "Owner = ? AND RxLine = ? AND TxLine = ? ORDER BY Component",
                                 {line_.params[0], line_.params[2], line_.params[3]});
    std::vector<std::optional<std::string>> out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const Value v = rs.Fields("Component").value();
      // The reading copy stores a Null component as empty text: both mean none.
      if (!v.is_null() && !v.as_text().empty()) out.emplace_back(v.as_text());
    }
    if (out.empty()) out.emplace_back(std::nullopt);
    return out;
  }

  void execute(const Condition& where, std::string_view tail = {}) {
    db::execute_kept(db_,
                     "DELETE FROM [Readings Data Table] WHERE " + where.sql + std::string(tail),
                     where.params);
  }
  Recordset select(const std::string& what, const Condition& where, std::string_view tail = {}) {
    return db::open_kept(
        db_,
        "Select " + what + " FROM [Readings Data Table] WHERE " + where.sql + std::string(tail),
        where.params);
  }

  Condition point_condition(const Condition& pass, int32_t p) const {
    const double point = one_decimal(plot_points_[static_cast<size_t>(p - 1)]);
    // The wider range lets the plot point index seek the point's rows (ABS() cannot be
    // sought); it holds every row the ABS() term holds, so the rows are the same.
    return pass.with(" AND PlotPoint > ? AND PlotPoint < ? AND ABS(PlotPoint - ?)<0.1",
                     {Value(point - 0.2), Value(point + 0.2), Value(point)});
  }

  void run_pass(const Condition& pass, int32_t first, int32_t last) {
    bool rebuild = mode_ == kEmRebuild;
    if (!rebuild) rebuild = select("*", pass.with(" AND Merged = 1")).IsEOF();
    if (rebuild) {
      const std::string own_rows = " AND (Gain <= 0 AND Merged <> 0)";
      if (first == 1 && last == static_cast<int32_t>(plot_points_.size())) {
        execute(pass.with(own_rows));
      } else {
        for (int32_t p = first; p <= last; ++p) execute(point_condition(pass, p).with(own_rows));
      }
    }
    for (int32_t p = first; p <= last; ++p) average_point(point_condition(pass, p), p);
    // Stacked rows live only while their pass runs.
    execute(line_.with(" AND Gain < 0"));
  }

  bool load_existing(const Condition& point, int32_t p) {
    Recordset rs = select("*", point.with(" AND Merged = 1 AND TimeWindows = ?", {Value(set_.ID)}));
    if (rs.IsEOF()) return false;
    const ReadRow row = read_row(rs, owner_);
    set_em_value(p, 0, row.record.SD);
    for (int32_t i = 1; i <= n_; ++i) set_em_value(p, i, working_value(row.record, i));
    return true;
  }

  void average_point(const Condition& point, int32_t p) {
    if (load_existing(point, p)) return;
    std::vector<float> gains;
    for (Recordset rs = select("DISTINCT Gain", point.with(" AND Gain >0"), " ORDER BY Gain");
         !rs.IsEOF(); rs.MoveNext())
      gains.push_back(static_cast<float>(rs.Fields("Gain").value().as_double()));
    if (gains.empty()) return;
    std::vector<int32_t> sets;
    for (Recordset rs = select("DISTINCT TimeWindows", point, " ORDER BY TimeWindows"); !rs.IsEOF();
         rs.MoveNext()) {
      const Value v = rs.Fields("TimeWindows").value();
      if (!v.is_null()) sets.push_back(v.as_long());
    }
    const bool single_group = gains.size() == 1 && sets.size() == 1;
    std::vector<std::pair<float, int32_t>> stacked;
    for (int32_t s : sets)
      for (float g : gains)
        if (stack_group(point, p, g, s, single_group && s == set_.ID)) stacked.emplace_back(g, s);
    if (!stacked.empty() && !(single_group && sets.front() == set_.ID))
      merge_point(point, p, gains, sets, stacked);
  }

  // Stacks the used readings of gain g on window set s; true when a row was written.
  bool stack_group(const Condition& point, int32_t p, float g, int32_t s, bool is_result) {
    execute(point.with(" AND Gain = ? AND TimeWindows = ?", {Value(-g), Value(s)}));
    Recordset rs = select("*",
                          point.with(" AND UseReading and UseIP AND Gain = ? AND TimeWindows = ?",
                                     {Value(g), Value(s)}),
                          " ORDER BY ReadingID");
    // The reads look the set up in the window-set recordset, which must know a set
    // stored since it opened.
    if (s > 0) position_window_set_cursor(s);
    std::optional<ReadRow> group_template;
    int32_t samples = 0;
    WindowAccumulator sums;
    StandardErrorSums standard_error;
    const int32_t sem_window = util::program_preferences().sem_delay_window;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      ReadRow row = read_row(rs, owner_);
      if (!group_template) {
        samples = std::max(row.record.NumSamples, 0);
        sums.clear(samples);
      }
      const bool series = is_time_series(row.record);
      for (int32_t i = 1; i <= samples; ++i) {
        const double v = working_value(row.record, i);
        if (sums.add(i - 1, v) && !series && i == sem_window) standard_error.add(v);
      }
      if (!group_template) group_template = std::move(row);
    }
    if (!group_template || !sums.any()) return false;
    // Reading the rows left the window-set cursor on s, where the write takes it from.
    ReadRow& row = *group_template;
    db::ReadingWithTexts& r = row.record;
    const std::vector<double> means = sums.means();
    if (r.ReadingData.windows() < samples) r.ReadingData.resize(samples);
    const bool series = is_time_series(r);
    for (int32_t i = 1; i <= samples; ++i) {
      const auto mean = static_cast<float>(means[static_cast<size_t>(i - 1)]);
      if (series) {
        r.ReadingData.at(1, i) = mean;
      } else {
        for (int v = kWorkingValue; v <= db::DecayMatrix::kValues; ++v)
          r.ReadingData.at(v, i) = mean;
      }
    }
    r.NumSamples = samples;
    r.SD = standard_error.standard_error();
    set_em_value(p, 0, r.SD);
    r.UseReading = r.UseRes = r.UseIP = kTrue;
    r.PlotPoint = plot_points_[static_cast<size_t>(p - 1)];
    r.Gain = is_result ? 0.0f : -g;
    r.Merged = is_result ? 1 : -1;
    add_row(row, readings_);
    if (is_result)
      for (int32_t i = 1; i <= std::min(samples, n_); ++i)
        set_em_value(p, i, means[static_cast<size_t>(i - 1)]);
    return true;
  }

  // Adds one stacked row to the accumulator; true when it contributed.
  bool add_stacked_row(const db::ReadingWithTexts& r, int32_t s, WindowAccumulator& into) {
    // A time series has samples, not windows to merge on.
    if (is_time_series(r)) return false;
    if (s == set_.ID) {
      const int32_t windows = std::min(n_, r.ReadingData.windows());
      int32_t usable = 0;
      for (int32_t i = 1; i <= windows; ++i) usable += is_usable_decay_value(working_value(r, i));
      if (usable < 2) return false;
      for (int32_t i = 1; i <= windows; ++i) into.add(i - 1, working_value(r, i));
      return true;
    }
    DecayPoints decay;
    for (int32_t j = 1; j <= r.ReadingData.windows(); ++j) {
      decay.times.push_back(r.ReadingData.at(1, j));
      decay.values.push_back(working_value(r, j));
    }
    return resample_decay(decay, set_, into);
  }

  void merge_point(const Condition& point, int32_t p, const std::vector<float>& gains,
                   const std::vector<int32_t>& sets,
                   const std::vector<std::pair<float, int32_t>>& stacked) {
    execute(point.with(" AND Gain = 0 AND Merged = 1"));
    for (int32_t i = 1; i <= n_; ++i) set_em_value(p, i, kMissingDecay);
    const util::ProgramPreferences& prefs = util::program_preferences();
    WindowAccumulator gain_sums(n_);
    std::optional<std::vector<double>> merged;
    std::optional<ReadRow> merge_template;
    for (float g : gains) {
      gain_sums.clear(n_);
      bool contributed = false;
      for (int32_t s : sets) {
        if (std::find(stacked.begin(), stacked.end(), std::pair{g, s}) == stacked.end()) continue;
        Recordset rs =
            select("*", point.with(" AND Gain = ? AND TimeWindows = ?", {Value(-g), Value(s)}));
        if (rs.IsEOF()) continue;
        merge_template = read_row(rs, owner_);
        if (add_stacked_row(merge_template->record, s, gain_sums)) contributed = true;
      }
      if (!contributed) continue;
      if (!merged)
        merged = gain_sums.means();
      else
        taper_gain_into(*merged, gain_sums.means(), prefs.tem_merge_centre_window,
                        prefs.tem_merge_taper_width);
    }
    if (!merged) return;
    write_merged_row(*merge_template, *merged, p);
  }

  void write_merged_row(ReadRow row, const std::vector<double>& merged, int32_t p) {
    db::ReadingWithTexts& r = row.record;
    const bool on_merge_set = r.TimeWindows == set_.ID && r.ReadingData.windows() >= n_;
    db::DecayMatrix decay;
    decay.resize(n_);
    for (int32_t i = 1; i <= n_; ++i) {
      const auto at = static_cast<size_t>(i - 1);
      decay.at(1, i) = set_.Windows[at];
      decay.at(2, i) = set_.Widths[at];
      // The third value of a stack on another set belongs to that set's windows.
      decay.at(3, i) = on_merge_set ? r.ReadingData.at(3, i) : 0.0f;
      for (int v = kWorkingValue; v <= db::DecayMatrix::kValues; ++v)
        decay.at(v, i) = static_cast<float>(merged[at]);
    }
    r.ReadingData = std::move(decay);
    r.NumSamples = n_;
    r.TimeWindows = set_.ID;
    r.UseReading = r.UseRes = r.UseIP = kTrue;
    r.Gain = 0.0f;
    r.Merged = 1;
    r.PlotPoint = plot_points_[static_cast<size_t>(p - 1)];
    if (!position_window_set_cursor(set_.ID))
      throw std::runtime_error("The merge window set " + std::to_string(set_.ID) +
                               " was not found");
    add_row(row, readings_);
    set_em_value(p, 0, r.SD);
    for (int32_t i = 1; i <= n_; ++i) set_em_value(p, i, merged[static_cast<size_t>(i - 1)]);
  }

  int32_t mode_;
  int32_t owner_;
  std::span<const double> plot_points_;
  Recordset& readings_;
  kestrine::dao::Database& db_;
  const EmMergeWindowSet& set_;
  int32_t n_;
  Condition line_;
};

}  // namespace

void dimension_em_plot_point_values(int32_t count) {
  const auto columns = static_cast<size_t>(std::max(em_average_state().max_tem_samples, 0)) + 1;
  view::view_state().em_plot_point_values.assign(static_cast<size_t>(std::max(count, 0)) + 1,
                                                 std::vector<double>(columns, 0.0));
}

void average_em_data(int32_t mode, int32_t owner, const std::string& rx_line,
                     const std::string& tx_line, std::span<const double> plot_points, int32_t first,
                     int32_t last, Recordset& readings) {
  try {
    kestrine::dao::Transaction transaction(db::survey_database().database);
    LineAverager(mode, owner, rx_line, tx_line, plot_points, readings).run(first, last);
    transaction.commit();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while calculating the averaged data: ", e);
  }
}

}  // namespace orvex::import
