#include "db/readings/electrode_location_index.h"

#include "errors/error_report.h"

#include <cmath>
#include <exception>
#include <new>
#include <utility>

namespace orvex::db {

namespace {

ElectrodeLocationIndex g_reading_index;
ElectrodeLocationIndex g_inversion_locations_index;

constexpr double kCoordinateTolerance = 0.1;
constexpr double kPositionMatch = 2.0;

// -1, 0 or 1 by character code.
int compare_text(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The text keys of the by-lines order: the component first, so that entries of one
// component stand together and the search, which compares it first, finds them.
std::array<std::string_view, 5> text_keys(const ElectrodeLocationIndex& index, int32_t e) {
  const auto& n = index.line_names[e];
  return {index.components[e], n[0], n[1], n[2], n[3]};
}

// Three-way by the first value pair at least `tolerance` apart.
int compare_within(const double* a, const double* b, int count, double tolerance) {
  for (int i = 0; i < count; ++i)
    if (std::abs(a[i] - b[i]) >= tolerance) return a[i] - b[i] > tolerance ? 1 : -1;
  return 0;
}

}  // namespace

ElectrodeLocationIndex& reading_index() { return g_reading_index; }
ElectrodeLocationIndex& inversion_locations_index() { return g_inversion_locations_index; }

void reset_location_indexes() {
  g_reading_index = {};
  g_inversion_locations_index = {};
}

void ElectrodeLocationIndex::allocate(int32_t highest) {
  ElectrodeLocationIndex fresh;
  fresh.grow_to(highest);
  *this = std::move(fresh);
}

void ElectrodeLocationIndex::grow_to(int32_t highest) {
  const auto slots = static_cast<size_t>(highest) + 1;
  // Grown copies first, so that a failed allocation leaves the index as it was.
  auto coords = electrode_coordinates;
  auto names = line_names;
  auto positions = electrode_positions;
  auto comps = components;
  auto ids = reading_ids;
  auto owners = owner_ids;
  auto by_coords = coordinate_order;
  auto by_lines = line_order;
  coords.resize(slots);
  names.resize(slots);
  positions.resize(slots);
  comps.resize(slots);
  ids.resize(slots);
  owners.resize(slots);
  by_coords.resize(slots);
  by_lines.resize(slots);
  electrode_coordinates = std::move(coords);
  line_names = std::move(names);
  electrode_positions = std::move(positions);
  components = std::move(comps);
  reading_ids = std::move(ids);
  owner_ids = std::move(owners);
  coordinate_order = std::move(by_coords);
  line_order = std::move(by_lines);
  capacity = highest;
}

void add_location_to_index(ElectrodeLocationIndex& index, const ReadingRecord& reading,
                           int32_t reading_id, int32_t& status) {
  try {
    if (index.entry_count <= 0) {
      index.allocate(ElectrodeLocationIndex::kGrowth);
      index.entry_count = 0;
    } else if (index.capacity <= index.entry_count) {
      index.grow_to(index.capacity + ElectrodeLocationIndex::kGrowth);
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while building the location lookup list: ", e);
    status = -1;
    return;
  }
  const int32_t n = ++index.entry_count;
  index.coordinate_order[n] = n;
  index.line_order[n] = n;
  index.reading_ids[n] = reading_id;
  const ReadingRecord& r = reading;
  index.electrode_coordinates[n] = {r.C1X, r.C1Y, r.C2X, r.C2Y, r.P1X, r.P1Y, r.P2X, r.P2Y};
  index.line_names[n] = {r.TxLine, r.Tx2Line, r.RxLine, r.Rx2Line};
  index.electrode_positions[n] = {r.C1, r.C2, r.P1, r.P2};
  index.components[n] = r.Component;

  for (int32_t k = n; k > 1; --k) {
    auto& order = index.coordinate_order;
    if (compare_location_coordinates(index, order[k - 1], order[k], kCoordinateTolerance) <= 0)
      break;
    std::swap(order[k - 1], order[k]);
  }
  // The by-lines order is bisected by the search, so a new entry is sorted in as well.
  for (int32_t k = n; k > 1; --k) {
    auto& order = index.line_order;
    if (!precedes_by_lines(index, order[k - 1], order[k])) break;
    std::swap(order[k - 1], order[k]);
  }
}

int32_t compare_location_coordinates(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                                     double tolerance) {
  return compare_within(index.electrode_coordinates[a].data(),
                        index.electrode_coordinates[b].data(), 8, tolerance);
}

int32_t compare_location_lines(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                               double tolerance) {
  const auto ka = text_keys(index, a);
  const auto kb = text_keys(index, b);
  for (size_t i = 0; i < ka.size(); ++i)
    if (const int c = compare_text(ka[i], kb[i]); c != 0) return c;
  return compare_within(index.electrode_positions[a].data(), index.electrode_positions[b].data(), 4,
                        tolerance);
}

bool precedes_by_coordinates(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                             double tolerance) {
  const auto& ca = index.electrode_coordinates[a];
  const auto& cb = index.electrode_coordinates[b];
  for (int i = 0; i < 8; ++i) {
    if (ca[i] > cb[i] + tolerance) return true;
    if (ca[i] <= cb[i] - tolerance) return false;
  }
  return false;
}

bool precedes_by_lines(const ElectrodeLocationIndex& index, int32_t a, int32_t b) {
  const auto ka = text_keys(index, a);
  const auto kb = text_keys(index, b);
  for (size_t i = 0; i < ka.size(); ++i)
    if (const int c = compare_text(ka[i], kb[i]); c != 0) return c > 0;
  const auto& pa = index.electrode_positions[a];
  const auto& pb = index.electrode_positions[b];
  for (int i = 0; i < 4; ++i) {
    if (pa[i] > pb[i]) return true;
    if (pa[i] < pb[i]) return false;
  }
  return false;
}

int32_t find_location_by_coordinates(const ElectrodeLocationIndex& index,
                                     const std::array<double, 8>& coordinates) {
  if (index.entry_count <= 0) return -1;
  // The first coordinate at least the tolerance apart, or -1 when all agree.
  auto deciding = [&](int32_t e) {
    for (int i = 0; i < 8; ++i)
      if (std::abs(index.electrode_coordinates[e][i] - coordinates[i]) >= kCoordinateTolerance)
        return i;
    return -1;
  };
  int32_t low = 1, high = index.entry_count;
  for (;;) {
    const int32_t mid = (low + high) / 2;
    const int32_t e = index.coordinate_order[mid];
    const int d = deciding(e);
    if (d < 0) return mid;
    if (high == low + 1) {
      low = high;
    } else if (mid == low) {
      break;
    } else if (index.electrode_coordinates[e][d] > coordinates[d]) {
      high = mid;
    } else {
      low = mid;
    }
  }
  for (int32_t p = 1; p <= index.entry_count; ++p)
    if (deciding(index.coordinate_order[p]) < 0) return p;
  return -1;
}

int32_t find_location_by_lines(const ElectrodeLocationIndex& index, std::string_view component,
                               std::string_view tx_line, std::string_view tx2_line,
                               std::string_view rx_line, std::string_view rx2_line, double c1,
                               double c2, double p1, double p2) {
  if (index.entry_count <= 0) return -1;
  const std::array<std::string_view, 5> texts{component, tx_line, tx2_line, rx_line, rx2_line};
  const std::array<double, 4> positions{c1, c2, p1, p2};
  // -1, 0 or 1: how the entry stands against the search values.
  auto compare_entry = [&](int32_t e) {
    const auto keys = text_keys(index, e);
    for (size_t i = 0; i < keys.size(); ++i)
      if (const int c = compare_text(keys[i], texts[i]); c != 0) return c;
    for (int i = 0; i < 4; ++i) {
      const double diff = index.electrode_positions[e][i] - positions[i];
      if (std::abs(diff) >= kPositionMatch) return diff > 1 ? 1 : -1;
    }
    return 0;
  };
  int32_t low = 1, high = index.entry_count;
  for (;;) {
    const int32_t mid = (low + high) / 2;
    const int c = compare_entry(index.line_order[mid]);
    if (c == 0) return mid;
    if (high == low + 1) {
      low = high;
    } else if (mid == low) {
      return -1;
    } else if (c > 0) {
      high = mid;
    } else {
      low = mid;
    }
  }
}

}  // namespace orvex::db
