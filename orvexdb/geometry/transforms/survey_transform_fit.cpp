#include "geometry/transforms/survey_transform_fit.h"

#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "geometry/geometry_state.h"
#include "geometry/pseudosection/sorted_electrodes.h"
#include "util/math/angles.h"

#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace orvex::geometry {

namespace {

using kestrine::dao::Value;

constexpr double kDegreesToRadians = 0.017453292;

struct UsedStation {
  std::string line;
  double local_x, local_y, map_x, map_y;
};

bool is_set(const Value& v) { return !v.is_null() && v.as_double() > -1e30; }

SortedElectrodeList remote_electrodes(kestrine::dao::Database& db) {
  const std::string sql =
      "SELECT * FROM [Readings Data Table]  WHERE (SurveyType = 2 OR SurveyType = 5 OR "
      "SurveyType = 8) ";
  kestrine::dao::layer_state().current_sql = sql;
  kestrine::dao::Recordset rs = db.OpenRecordset(sql, kestrine::dao::RecordsetType::Snapshot);
  SortedElectrodeList remotes;
  const auto add = [&](const char* x, const char* y) {
    // A Null coordinate raises here and ends the fit.
    insert_sorted_electrode(0, rs.Fields(x).value().as_double(), rs.Fields(y).value().as_double(),
                            0, 0, 0, remotes);
  };
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int32_t type = rs.Fields("SurveyType").value().as_long();
    if (type == db::SurveyType::PoleDipole || type == db::SurveyType::PolePole) add("C2X", "C2Y");
    if (type == db::SurveyType::DipolePole || type == db::SurveyType::PolePole) add("P2X", "P2Y");
  }
  rs.Close();
  return remotes;
}

std::vector<UsedStation> used_stations(kestrine::dao::Recordset& stations,
                                       const SortedElectrodeList& remotes) {
  std::vector<UsedStation> used;
  if (stations.IsBOF() && stations.IsEOF()) return used;
  for (stations.MoveFirst(); !stations.IsEOF(); stations.MoveNext()) {
    const Value lx = stations.Fields("LocalX").value(), ly = stations.Fields("LocalY").value();
    const Value mx = stations.Fields("MapX").value(), my = stations.Fields("MapY").value();
    if (!is_set(lx) || !is_set(ly) || !is_set(mx) || !is_set(my)) continue;
    if (remotes.count > 0 && find_sorted_electrode(lx.as_double(), ly.as_double(), remotes) > 0)
      continue;
    used.push_back({stations.Fields("SurveyLine").value().as_text(), lx.as_double(), ly.as_double(),
                    mx.as_double(), my.as_double()});
  }
  return used;
}

// A local origin coordinate: the smallest value, or 0 when the values have both signs.
double local_origin(double smallest, double largest) {
  return smallest * largest < 0 ? 0.0 : smallest;
}

}  // namespace

TransformFit calculate_transform() {
  db::SurveyDatabase& survey = db::survey_database();
  try {
    const SortedElectrodeList remotes = remote_electrodes(survey.database);
    const std::vector<UsedStation> used = used_stations(survey.stations.rs, remotes);
    const size_t n = used.size();
    if (n < 2) return TransformFit::TooFewStations;

    // Runs of stations of one line, in the view's order.
    std::vector<size_t> run_starts;
    for (size_t j = 0; j < n; ++j)
      if (j == 0 || used[j].line != used[run_starts.back()].line) run_starts.push_back(j);
    run_starts.push_back(n);

    double scale_sum = 0, sin_sum = 0, cos_sum = 0;
    int pairs = 0;
    for (size_t r = 0; r + 1 < run_starts.size(); ++r) {
      const size_t end = run_starts[r + 1];
      for (size_t j = run_starts[r]; j < end; ++j)
        for (size_t step = 1; j + step < end; step *= 2) {
          const UsedStation& a = used[j];
          const UsedStation& b = used[j + step];
          const double dlx = b.local_x - a.local_x, dly = b.local_y - a.local_y;
          const double dmx = b.map_x - a.map_x, dmy = b.map_y - a.map_y;
          const double d = dlx * dlx + dly * dly;
          if (!(d > 1 && dmx * dmx + dmy * dmy > 1)) continue;
          const double c = (dlx * dmx + dly * dmy) / d;
          double s = (dly * dmx - dlx * dmy) / d;
          double cosine = c;
          const double angle = util::angle_from_components(s, cosine);
          scale_sum += std::sqrt(c * c + s * s);
          // Summed as a direction, so angles either side of 180 degrees do not cancel.
          sin_sum += std::sin(angle);
          cos_sum += std::cos(angle);
          ++pairs;
        }
    }
    if (pairs < 2) return TransformFit::TooFewStations;

    const double k = scale_sum / pairs;
    const double a = std::atan2(sin_sum, cos_sum);
    double min_x = used[0].local_x, max_x = min_x, min_y = used[0].local_y, max_y = min_y;
    for (const UsedStation& st : used) {
      min_x = std::min(min_x, st.local_x);
      max_x = std::max(max_x, st.local_x);
      min_y = std::min(min_y, st.local_y);
      max_y = std::max(max_y, st.local_y);
    }
    const double x0 = local_origin(min_x, max_x);
    const double y0 = local_origin(min_y, max_y);
    const double b_term = k * std::cos(a), c_term = k * std::sin(a);
    double mx0 = 0, my0 = 0;
    for (const UsedStation& st : used) {
      const double u = st.local_x - x0, t = st.local_y - y0;
      mx0 += st.map_x - u * b_term - t * c_term;
      my0 += st.map_y + u * c_term - t * b_term;
    }
    mx0 /= static_cast<double>(n);
    my0 /= static_cast<double>(n);
    const double rotation = a * 180 / util::pi_for_degrees;
    if (std::abs(rotation) <= 5 && std::abs(k - 1) <= 0.1 && std::abs(x0 - mx0) <= 2 &&
        std::abs(y0 - my0) <= 2)
      return TransformFit::NearIdentity;

    PointTransform& t = geometry_state().survey_transform;
    t.rotation = rotation;
    t.origin_x = x0;
    t.origin_y = y0;
    t.new_origin_x = mx0;
    t.new_origin_y = my0;
    // The mean scale is part of the fit: without it the stored row would not give the
    // map origins it was fitted with.
    t.x_scale = k;
    t.y_scale = k;

    kestrine::dao::Recordset& view = survey.transforms.rs;
    view.MoveFirst();
    view.Edit();
    view.Fields("TransformName") = Value("Current");
    view.Fields("MapRotation") = Value(t.rotation);
    view.Fields("LocalXorigin") = Value(t.origin_x);
    view.Fields("MapXorigin") = Value(t.new_origin_x);
    view.Fields("LocalYorigin") = Value(t.origin_y);
    view.Fields("MapYorigin") = Value(t.new_origin_y);
    view.Fields("MapXscale") = Value(t.x_scale);
    view.Fields("MapYscale") = Value(t.y_scale);
    view.Update();
    return TransformFit::Stored;
  } catch (const std::exception&) {
    return TransformFit::Failed;
  }
}

void read_transform_table(kestrine::dao::Recordset& view, PointTransform& transform) {
  kestrine::debuglog::ignore_failure("the fields copied so far keep their new values", [&] {
    if (view.IsBOF() && view.IsEOF()) return;
    view.MoveFirst();
    if (view.IsEOF()) return;
    const auto number = [&](const char* column) {
      const Value v = view.Fields(column).value();
      if (v.is_null()) throw std::runtime_error(std::string("Null ") + column);
      return v.as_double();
    };
    transform.rotation = number("MapRotation");
    transform.origin_x = number("LocalXorigin");
    transform.new_origin_x = number("MapXorigin");
    transform.x_scale = number("MapXscale");
    transform.origin_y = number("LocalYorigin");
    transform.new_origin_y = number("MapYorigin");
    transform.y_scale = number("MapYscale");
    transform.elevation_scale = number("MapZscale");
    transform.elevation_shift = number("MapZshift");
    initialise_point_transform(transform);
  });
}

void transform_map_to_local(double& x, double& y) {
  const PointTransform& t = geometry_state().survey_transform;
  const double dx = x - t.new_origin_x;
  const double dy = y - t.new_origin_y;
  const double r = t.rotation * kDegreesToRadians;
  x = t.origin_x + (std::cos(r) * dx - std::sin(r) * dy) / t.x_scale;
  y = t.origin_y + (std::sin(r) * dx + std::cos(r) * dy) / t.y_scale;
}

}  // namespace orvex::geometry
