#include "dbmaint/survey/node_plot_points.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "util/numbers/locale_numbers.h"

#include "dao/dao.h"
#include "prompt/prompt.h"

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

std::string plot_point_query(int32_t node) {
  const int32_t copied = db::current_reading_dataset().node_id;
  if (copied != 0 && node == copied)
    return "Select DISTINCT PlotPoint FROM [CurReading] ORDER BY PlotPoint;";
  return "Select DISTINCT PlotPoint FROM [Readings Data Table] WHERE Owner = " +
         std::to_string(node) + " ORDER BY PlotPoint";
}

}  // namespace

void get_node_plot_points(int32_t node, int32_t& count, std::vector<double>& plot_points,
                          int32_t& status) {
  status = -1;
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
