// The records after the rows were read: means, errors from the definitions and use
// flags, and the assigned errors stored for the next run.
#include "export/selection/output_selection_state.h"
#include "export/selection/select_output_dataset.h"

#include "dao/prepared_write.h"
#include "dao/transaction.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "util/util_state.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace orvex::output {

namespace {

void finalise_resistivity(OutputReadingRecord& r, bool ignore_stored, const OutputErrorTerms& p) {
  r.UseReading = r.UseRes = -1;
  r.Resistivity /= r.ResCount;
  if (r.ResError > 0 && !ignore_stored && r.ResErrorCount != 0) {
    r.ResError /= r.ResErrorCount;
    return;
  }
  r.ResErrorAssigned = -1;
  if (p.res_error_method == 1) {
    r.ResError = std::abs(r.Resistivity) * p.res_error_percent / 100 + p.res_error_floor;
    r.ResErrorCount = 1;
  } else {
    r.ResError = (std::abs(r.Vp) * p.vp_error_percent / 100 + p.vp_error_floor) / r.Current * 1000;
    r.ResErrorCount = 0;
  }
}

void finalise_ip(OutputReadingRecord& r, bool ignore_stored, const OutputErrorTerms& p) {
  r.UseReading = r.UseIP = -1;
  r.Mx /= r.IPCount;
  // A stored error is written as it is: the floor is part of the rule, and a default
  // error stored by an earlier press already holds it.
  if (r.MxError > 0 && !ignore_stored) {
    r.MxError = r.MxError / r.MxErrorCount;
  } else {
    r.MxError = std::abs(r.Mx) * p.mx_error_percent / 100 + p.mx_error_floor;
    r.MxErrorAssigned = -1;
  }
}

// A record's resistivity error may be stored when it came from the definitions as a
// resistivity error, not as a voltage error.
bool stores_res_error(const OutputReadingRecord& r) {
  return r.ResErrorAssigned && r.ResErrorCount > 0;
}

}  // namespace

void finalise_output_records(OutputSelectionState& selection, int32_t count, bool resistivity_only,
                             const OutputOptions& o) {
  const bool ignore_stored = o.errors.ignore_database_errors != 0;
  for (int32_t k = 1; k <= count; ++k) {
    OutputReadingRecord& r = output_record(selection, k);
    r.UseReading = r.UseRes = r.UseIP = 0;
    r.ResErrorAssigned = r.MxErrorAssigned = 0;
    if (r.VpCount == 0) continue;
    r.Vp /= r.VpCount;
    r.Current /= static_cast<float>(r.VpCount);
    if (r.NormalisedVpCount > 0) r.NormalisedVp /= r.NormalisedVpCount;
    if (r.ResCount >= 1) finalise_resistivity(r, ignore_stored, o.errors);
    // A record without a usable IP keeps its resistivity: the writers write their format's
    // null IP in its place.
    if (r.IPCount > 0 && !resistivity_only && (o.positive_mx_only == 0 || r.Mx > 0))
      finalise_ip(r, ignore_stored, o.errors);
  }
}

int32_t write_back_assigned_errors(OutputSelectionState& state) {
  bool any = false;
  for (int32_t k = 1; k <= state.output_reading_count && !any; ++k) {
    const OutputReadingRecord& r = output_record(state, k);
    any = stores_res_error(r) || r.MxErrorAssigned;
  }
  if (!any) return 0;
  kestrine::dao::Database& db = db::survey_database().database;
  kestrine::dao::Transaction transaction(db);
  // Each form is prepared once, at its first reading, and run for every reading.
  std::optional<kestrine::dao::PreparedWrite> both, res_only, mx_only;
  // The rows changed, for the end message: a row whose errors are its own is left as it is.
  long changed = 0;
  const auto run = [&](std::optional<kestrine::dao::PreparedWrite>& write, const char* sql,
                       const std::vector<kestrine::dao::Value>& params) {
    if (!write) write.emplace(db, sql);
    changed += write->run(params);
  };
  int32_t edited = 0;
  // The rows in key order: the rows read in geometric order lie scattered over the table
  // (a line's repeats far apart), and rewritten in that order each would take a page the
  // engine's cache has let go of. Each row is edited once, so the order changes nothing
  // stored.
  std::vector<std::size_t> rows;
  rows.reserve(state.selected_row_records.size());
  for (std::size_t row = 0; row < state.selected_row_records.size(); ++row)
    if (state.selected_row_records[row] > 0) rows.push_back(row);
  std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    return state.selected_row_ids[a] < state.selected_row_ids[b];
  });
  for (const std::size_t row : rows) {
    const int32_t k = state.selected_row_records[row];
    const OutputReadingRecord& r = output_record(state, k);
    const kestrine::dao::Value id(state.selected_row_ids[row]);
    const bool res = stores_res_error(r);
    const bool mx = r.MxErrorAssigned != 0;
    // A stored error is the reading's own measurement: only an empty one is filled. Both
    // errors go in one statement, which rewrites the wide row once.
    if (res && mx) {
      run(both,
          "UPDATE [Readings Data Table] SET ApparentResistivityError = CASE WHEN "
          "ApparentResistivityError IS NULL OR ApparentResistivityError <= 0 THEN ? ELSE "
          "ApparentResistivityError END, MxError = CASE WHEN MxError IS NULL OR MxError <= 0 "
          "THEN ? ELSE MxError END WHERE ReadingID = ? AND (ApparentResistivityError IS NULL OR "
          "ApparentResistivityError <= 0 OR MxError IS NULL OR MxError <= 0)",
          {kestrine::dao::Value(r.ResError), kestrine::dao::Value(r.MxError), id});
    } else if (res) {
      run(res_only,
          "UPDATE [Readings Data Table] SET ApparentResistivityError = ? WHERE "
          "ReadingID = ? AND (ApparentResistivityError IS NULL OR "
          "ApparentResistivityError <= 0)",
          {kestrine::dao::Value(r.ResError), id});
    } else if (mx) {
      run(mx_only,
          "UPDATE [Readings Data Table] SET MxError = ? WHERE ReadingID = ? AND "
          "(MxError IS NULL OR MxError <= 0)",
          {kestrine::dao::Value(r.MxError), id});
    }
    if (res || mx) ++edited;
  }
  db::append_audit_record("Readings Data Table", util::util_state().user_name,
                          "Default data errors stored for the output of " + std::to_string(edited) +
                              " readings without errors");
  transaction.commit();
  return static_cast<int32_t>(changed);
}

}  // namespace orvex::output
