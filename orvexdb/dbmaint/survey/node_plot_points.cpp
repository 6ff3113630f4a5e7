#include "dbmaint/survey/node_plot_points.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "util/numbers/locale_numbers.h"

#include "dao/dao.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace orvex::dbmaint {

namespace {

// Plot points at or below this are unset.
constexpr double kUnsetAtOrBelow = -1e30;

// The plot point in whole hundredths, or none for an unset, non-finite or too large
// value: hundredths are 32-bit integers, as callers compare them.
std::optional<int32_t> whole_hundredths(double plot_point) {
  if (!std::isfinite(plot_point) || plot_point <= kUnsetAtOrBelow) return std::nullopt;
  const double h = util::round_half_even(plot_point * 100.0);
  if (h < std::numeric_limits<int32_t>::min() || h > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(h);
}

bool of_working_copy(int32_t node) {
  const int32_t copied = db::current_reading_dataset().node_id;
  return copied != 0 && node == copied;
}

std::string plot_point_query(int32_t node) {
  if (of_working_copy(node))
    return "Select DISTINCT PlotPoint FROM [CurReading] ORDER BY PlotPoint;";
  return "Select DISTINCT PlotPoint FROM [Readings Data Table] WHERE Owner = " +
         std::to_string(node) + " ORDER BY PlotPoint";
}

// Every plot point of the node, as stored, in order; none where one is not a stored real
// (Null, or a text or integer, which the engine orders and converts its own way), or the
// read fails: the engine's query then gives the points, or the error, as it always did.
// The engine's DISTINCT ... ORDER BY sorts each row into a tree of its own, more than half
// of that query's cost; rounding to hundredths keeps the order, so the points and their
// count are the same from the sorted values with their repeats.
std::optional<std::vector<double>> sorted_stored_plot_points(int32_t node) {
  const std::string sql =
      of_working_copy(node)
          ? std::string("SELECT +PlotPoint FROM [CurReading]")
          : "SELECT +PlotPoint FROM [Readings Data Table] WHERE Owner = " + std::to_string(node);
  std::vector<double> points;
  try {
    kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
        sql, kestrine::dao::RecordsetType::ForwardOnly);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const kestrine::dao::Value& v = rs.Fields(0).value_ref();
      if (v.kind() != kestrine::dao::ValueKind::Double) return std::nullopt;
      points.push_back(v.real_unchecked());
    }
  } catch (const std::exception&) {
    // A failed read: the engine's own query runs, and reports it as it always has.
    return std::nullopt;
  }
  std::sort(points.begin(), points.end());
  return points;
}

}  // namespace

void get_node_plot_points(int32_t node, int32_t& count, std::vector<double>& plot_points,
                          int32_t& status) {
  status = -1;
  if (const std::optional<std::vector<double>> sorted = sorted_stored_plot_points(node)) {
    // The statement the points stand for, as error reports name it.
    kestrine::dao::layer_state().current_sql = plot_point_query(node);
    count = 0;
    if (sorted->empty()) return;
    plot_points.clear();
    std::optional<int32_t> last;
    for (const double p : *sorted) {
      const std::optional<int32_t> h = whole_hundredths(p);
      if (!h || h == last) continue;
      plot_points.push_back(*h / 100.0);
      ++count;
      last = h;
    }
    if (count > 0) status = 0;
    return;
  }
  try {
    kestrine::dao::Recordset rs =
        db::open_kept(db::survey_database().database, plot_point_query(node));
    count = 0;
    if (rs.IsBOF() && rs.IsEOF()) return;
    rs.MoveLast();
    const long rows = rs.RecordCount();
    if (rows <= 0) return;
    plot_points.assign(static_cast<std::size_t>(rows), 0.0);
    std::optional<int32_t> last;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      const std::optional<int32_t> h = whole_hundredths(rs.Fields(0).value().as_double());
      if (!h || h == last) continue;
      plot_points[static_cast<std::size_t>(count++)] = *h / 100.0;
      last = h;
    }
    plot_points.resize(static_cast<std::size_t>(count));
    // A node whose plot points are all unset has none to show.
    if (count > 0) status = 0;
  } catch (const std::exception&) {
    kestrine::prompt::message_box(
        "An error occurred while generating the plotpoints for the current node");
  }
}

}  // namespace orvex::dbmaint
