#include "import/store/predicted_elevations.h"

#include "dbmaint/topography/topo_grid_list.h"
#include "geometry/geometry_state.h"
#include "import/store/reading_store_state.h"
#include "util/runtime/program_preferences.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace orvex::import {

namespace {

struct Predicted {
  geometry::ElevationTriangulation triangulation;
  geometry::ElevationsByPosition answers{triangulation};
};

std::unique_ptr<Predicted>& current() {
  static std::unique_ptr<Predicted> predicted;
  return predicted;
}

}  // namespace

PredictedElevations::PredictedElevations(
    const std::vector<geometry::StationValues>& file_stations) {
  current().reset();
  if (!reading_store_state().foresee_elevations || file_stations.empty()) return;
  // Where the pass takes no elevation from the triangulation there is nothing to foresee.
  if (util::program_preferences().ElevationInterpolation != 0) return;
  if (dbmaint::topo_grid_list().stored_count > 0) return;
  auto predicted = std::make_unique<Predicted>();
  if (!geometry::predict_elevation_triangulation(geometry::frame_map, file_stations,
                                                 predicted->triangulation,
                                                 geometry::geometry_state().survey_transform))
    return;
  if (!geometry::stations_cover_area(predicted->triangulation)) return;
  current() = std::move(predicted);
}

PredictedElevations::~PredictedElevations() { current().reset(); }

std::optional<double> predicted_plot_point_elevation(double map_x, double map_y) {
  Predicted* predicted = current().get();
  if (!predicted) return std::nullopt;
  try {
    return predicted->answers.at(map_x, map_y);
  } catch (const std::exception&) {
    // Nothing is foreseen: the pass looks the position up and reports what fails.
    return std::nullopt;
  }
}

}  // namespace orvex::import
