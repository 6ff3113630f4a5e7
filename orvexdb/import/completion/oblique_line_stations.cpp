#include "import/completion/oblique_line_stations.h"

#include "geometry/pseudosection/sorted_electrodes.h"
#include "import/import_options.h"
#include "import/import_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace orvex::import {

namespace {

constexpr double kUnset = db::kNullValue;

struct MapPoint {
  double x, y, z;
};

bool map_set(const ImportElectrode& e) { return e.MapX != kUnset && e.MapY != kUnset; }

double distance(const MapPoint& a, const MapPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

MapPoint map_point(const ImportElectrode& e, const ElectrodePlace& place) {
  return {e.MapX, e.MapY, place.z};
}

double from_start(const ObliqueLineScan& scan, const MapPoint& c1) {
  return distance({scan.StartX, scan.StartY, scan.StartZ}, c1);
}

size_t at(int32_t index) { return static_cast<size_t>(index); }

// The next sweep; more than the scan can hold is an error the reader reports.
void next_sweep(ObliqueLineScan& scan) {
  if (scan.SweepCount >= ObliqueLineScan::kMaxSweeps)
    throw std::runtime_error("The oblique line has more than " +
                             std::to_string(ObliqueLineScan::kMaxSweeps) + " sweeps");
  ++scan.SweepCount;
}

// A new sweep of the scan, its tallies from nothing.
void open_sweep(ObliqueLineScan& scan) {
  next_sweep(scan);
  scan.SweepSeparations[at(scan.SweepCount)] = 0;
  scan.SweepReadings[at(scan.SweepCount)] = 0;
}

void make_room(ObliqueLineScan& scan) {
  if (scan.ElectrodeCount + 4 <= scan.Capacity) return;
  scan.Capacity += 32;
  scan.ElectrodeIds.resize(at(scan.Capacity) + 1, 0);
  scan.Electrodes.resize(at(scan.Capacity) + 1, std::array<double, 5>{});
}

void tally_vulcan_reading(ObliqueLineScan& scan, const ImportState& s, const ReadingPlaces& p) {
  const ImportElectrode& c1 = s.import_tx_dipole.ElectrodeA;
  const ImportElectrode& c2 = s.import_tx_dipole.ElectrodeB;
  const ImportElectrode& p1 = s.import_rx_dipole.ElectrodeA;
  const MapPoint c1_at = map_point(c1, p.c1);
  if (scan.ElectrodeCount == 0) {
    scan.StartX = c1_at.x;
    scan.StartY = c1_at.y;
    scan.StartZ = c1_at.z;
    scan.StepCount = 0;
    scan.StationStep = 0;
    scan.LastDistance = 0;
    scan.SweepCount = 0;
    open_sweep(scan);
  } else {
    const double dist = from_start(scan, c1_at);
    if (dist > scan.LastDistance) {
      if (scan.SweepCount == 1) {
        ++scan.StepCount;
        scan.StationStep += dist - scan.LastDistance;
      }
      scan.LastDistance = dist;
    } else if (dist < scan.LastDistance) {
      open_sweep(scan);
      scan.LastDistance = dist;
    }
  }
  scan.SweepReadings[at(scan.SweepCount)] += 1;
  scan.SweepSeparations[at(scan.SweepCount)] += distance(map_point(c2, p.c2), map_point(p1, p.p1));
  scan.EndX = c1_at.x;
  scan.EndY = c1_at.y;
  scan.EndZ = c1_at.z;

  // The scan's rows serve as the sorted list while the electrodes go in.
  geometry::SortedElectrodeList list;
  list.count = scan.ElectrodeCount;
  list.rows = std::move(scan.Electrodes);
  list.ids = std::move(scan.ElectrodeIds);
  const std::pair<const ImportElectrode*, const ElectrodePlace*> collected[] = {
      {&c1, &p.c1}, {&c2, &p.c2}, {&p1, &p.p1}};
  for (const auto& [e, place] : collected)
    if (map_set(*e)) geometry::insert_sorted_electrode(0, e->MapX, e->MapY, place->z, 0, 0, list);
  scan.ElectrodeCount = list.count;
  scan.Electrodes = std::move(list.rows);
  scan.ElectrodeIds = std::move(list.ids);
  scan.Electrodes.resize(at(scan.Capacity) + 1, std::array<double, 5>{});
  scan.ElectrodeIds.resize(at(scan.Capacity) + 1, 0);
}

void collect_rows(ObliqueLineScan& scan, const ImportState& s, const ReadingPlaces& p) {
  const std::pair<const ImportElectrode*, const ElectrodePlace*> all[] = {
      {&s.import_tx_dipole.ElectrodeA, &p.c1},
      {&s.import_tx_dipole.ElectrodeB, &p.c2},
      {&s.import_rx_dipole.ElectrodeA, &p.p1},
      {&s.import_rx_dipole.ElectrodeB, &p.p2}};
  for (const auto& [e, place] : all) {
    if (!map_set(*e)) continue;
    ++scan.ElectrodeCount;
    scan.Electrodes[at(scan.ElectrodeCount)] = {place->x, place->y, place->z, e->MapX, e->MapY};
  }
}

void place_vulcan_stations(ObliqueLineScan& scan, const ImportState& s, const ReadingPlaces& p) {
  const double dist = from_start(scan, map_point(s.import_tx_dipole.ElectrodeA, p.c1));
  if (dist > scan.LastDistance) {
    ++scan.StepCount;
  } else if (dist < scan.LastDistance) {
    scan.StepCount = 0;
    // The sweep the scan measured next: its separation is what places the receivers.
    next_sweep(scan);
  }
  scan.LastDistance = dist;
  const int32_t sweep = std::max(scan.SweepCount, 1);
  const double separation = scan.SweepSeparations[at(sweep)];
  const double a = s.survey_a_spacing;
  if (p.c1.station > p.c2.station) {
    p.c2.station = p.c1.station - a;
    p.p1.station = p.p2.station = p.c2.station - separation;
  } else {
    p.c2.station = p.c1.station + a;
    p.p1.station = p.p2.station = p.c2.station + separation;
  }
  const bool along_y = import_options().import_line_direction == 2;
  for (const ElectrodePlace* e : {&p.c1, &p.c2, &p.p1, &p.p2}) (along_y ? e->y : e->x) = e->station;
}

void project_stations(const ObliqueLineScan& scan, const ImportState& s, const ReadingPlaces& p) {
  const std::pair<const ImportElectrode*, const ElectrodePlace*> all[] = {
      {&s.import_tx_dipole.ElectrodeA, &p.c1},
      {&s.import_tx_dipole.ElectrodeB, &p.c2},
      {&s.import_rx_dipole.ElectrodeA, &p.p1},
      {&s.import_rx_dipole.ElectrodeB, &p.p2}};
  for (const auto& [e, place] : all)
    place->station =
        (e->MapX - scan.StartX) * scan.DirectionX + (e->MapY - scan.StartY) * scan.DirectionY;
}

}  // namespace

void place_oblique_stations(const ReadingPlaces& p) {
  const ImportOptions& o = import_options();
  ImportState& s = import_state();
  ObliqueLineScan& scan = s.oblique_scan;
  const bool vulcan = s.column_header_flags.vulcan_file;
  if (o.import_oblique_scan_pending != 0) {
    make_room(scan);
    if (vulcan)
      tally_vulcan_reading(scan, s, p);
    else
      collect_rows(scan, s, p);
  } else if (o.import_oblique_line != 0) {
    if (vulcan)
      place_vulcan_stations(scan, s, p);
    else
      project_stations(scan, s, p);
  }
}

}  // namespace orvex::import
