#include "import/completion/reading_geometry.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/completion/oblique_line_stations.h"
#include "import/completion/reading_electrodes.h"
#include "import/completion/reading_line_labels.h"
#include "import/completion/reading_value_completion.h"

#include <array>
#include <optional>

namespace orvex::import {

namespace {

// The electrodes in three dimensions, where the file gives every one its elevation.
std::optional<std::array<db::ElectrodePoint, 4>> positions_in_3d(const ReadingPlaces& p) {
  if (!import_state().elevations_from_columns) return std::nullopt;
  std::array<db::ElectrodePoint, 4> points;
  const ElectrodePlace* places[] = {&p.c1, &p.c2, &p.p1, &p.p2};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ElectrodePlace& e = *places[i];
    if (!position_given_in_3d(e.x, e.y, e.z)) return std::nullopt;
    points[i] = {e.x, e.y, e.z};
  }
  return points;
}

void complete_values(db::ReadingWithTexts& r, const ReadingPlaces& p) {
  const auto at = [](const ElectrodePlace& e) { return db::ElectrodePosition{e.x, e.y, e.depth}; };
  ReadingElectrodes electrodes{at(p.c1), at(p.c2), at(p.p1), at(p.p2)};
  electrodes.in_3d = positions_in_3d(p);
  const ValueCompletion done = complete_reading_values(r, electrodes);
  ImportState& s = import_state();
  if (done.unit_conversion_skipped) ++s.unconverted_chargeability_readings;
  // The completion's reasons as it decided them, beside the reader's marks (the
  // instrument's mark of a current it did not measure, a current's sign dropped).
  s.reasons.take_completion(done.reasons);
  if (s.reasons.has(ImportReason::CurrentMark9999)) r.UseRes = 0;
}

}  // namespace

ReadingPlaces import_dipole_places() {
  ImportState& s = import_state();
  const auto place = [](ImportElectrode& e) {
    return ElectrodePlace{e.Station, e.X, e.Y, e.Z, e.Depth};
  };
  return {place(s.import_tx_dipole.ElectrodeA), place(s.import_tx_dipole.ElectrodeB),
          place(s.import_rx_dipole.ElectrodeA), place(s.import_rx_dipole.ElectrodeB)};
}

void set_reading_geometry(const ReadingPlaces& places, int32_t& status) {
  db::ReadingWithTexts& r = db::current_reading();
  infer_array_type(r, places);
  shift_gradient_lines();
  shift_gradient_stations(r, places);
  place_pole_pole_remotes(r, places);
  place_downhole_electrodes(places);
  transform_to_local(import_options().import_data_to_local_transform, places);
  set_dipole_lengths(r, places);
  set_tx_line_label(places);
  if (!set_rx_line_label(places)) {
    status = 1;
    return;
  }
  place_oblique_stations(places);
  stations_to_coordinates(places);
  order_electrodes(r, places);
  complete_coordinates(places);
  local_to_map(places);
  lines_into_reading(places);
  complete_values(r, places);
  map_positions_into_reading(places);
  status = 0;
}

}  // namespace orvex::import
