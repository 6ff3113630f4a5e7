#include "export/twod/r2/r2_section.h"

#include "export/output_file.h"
#include "export/output_options.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/line_pair_names.h"
#include "export/twod/twod_export_state.h"

#include "base/paths.h"
#include "dbmaint/locations/location_state.h"
#include "util/numbers/locale_numbers.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace orvex::output {

namespace {

// Padding cells on each side of the core, each twice as wide as the one before.
constexpr int32_t kPaddingCells = 8;
// The resistivity bounds are powers of ten; far more steps than any float can take.
constexpr int32_t kMostBoundSteps = 64;

dbmaint::DrillholeList& drillholes() { return dbmaint::location_state().drillholes; }

// A hole name in the form a file name may carry (empty stays empty).
std::string label_file_name(const std::string& name) {
  return kestrine::base::file_name_from_label(name).value_or(std::string());
}

bool yes(int16_t flag) { return flag != 0; }

// A depth in whole steps, halves to even; beyond 32 bits a failure ("Overflow").
int32_t steps_of(double value, float step) {
  return util::whole_long(value / static_cast<double>(step));
}

// Throws unless the section's holes are known: a crosshole pass of two drillholes.
void check_holes(const TwoDLineState& line) {
  if (!line.downhole_electrodes_in_use) throw OutputError(std::string(kR2NeedsCollars));
  dbmaint::DrillholeList& list = drillholes();
  if (list.UsedHoleCount < 2) {
    const std::string named =
        list.UsedHoleCount == 1
            ? "only the drillhole " + list.hole(list.UsedHoles.at(1)).HoleNumberText
            : "no drillhole";
    throw OutputError("The readings name " + named +
                      ": a crosshole section needs readings in two drillholes");
  }
}

// The deepest electrode of every record, whatever its use flags, rounded to the step.
float deepest_electrode(const OutputSelectionState& records, float step) {
  float deepest = 0;
  const int32_t count = records.output_reading_count;
  for (int32_t k = 1; k <= count; ++k) {
    const OutputReadingRecord& r = output_record(records, k);
    for (const double depth : {r.C1Z, r.C2Z, r.P1Z, r.P2Z}) {
      const auto rounded = static_cast<float>(static_cast<double>(step) * steps_of(depth, step));
      if (rounded > deepest) deepest = rounded;
    }
  }
  return deepest;
}

int32_t made_even(int32_t cells) { return cells % 2 != 0 ? cells + 1 : cells; }

// The records written and the range of their mean resistivities.
void written_records(const OutputSelectionState& records, const TwoDLineState& line, R2Section& s) {
  const int32_t count = records.output_reading_count;
  for (int32_t p = 1; p <= count; ++p) {
    const OutputReadingRecord& r =
        output_record(records, line.output_order[static_cast<std::size_t>(p)]);
    if (!yes(r.UseRes)) continue;
    const auto rho = static_cast<float>(r.Resistivity);
    if (!(rho >= s.smallest_resistivity)) s.smallest_resistivity = rho;
    if (rho > s.largest_resistivity) s.largest_resistivity = rho;
  }
  for (int32_t k = 1; k <= count; ++k) {
    const OutputReadingRecord& r = output_record(records, k);
    if (yes(r.UseReading) && yes(r.UseRes)) s.written.push_back(k);
  }
}

// Numbers the electrodes of the written records in order of first use: one number per
// column and row, so electrodes of one hole whose depths round to one row are one.
void number_electrodes(OutputSelectionState& records, R2Section& s, float z_step) {
  std::map<std::pair<int32_t, int32_t>, int32_t> grid;
  for (const int32_t k : s.written) {
    OutputReadingRecord& r = output_record(records, k);
    const std::array<std::pair<int32_t, double>, 4> electrodes{
        {{r.C1Hole, r.C1Z}, {r.C2Hole, r.C2Z}, {r.P1Hole, r.P1Z}, {r.P2Hole, r.P2Z}}};
    std::array<int32_t*, 4> numbers{&r.C1Node, &r.C2Node, &r.P1Node, &r.P2Node};
    for (std::size_t i = 0; i < electrodes.size(); ++i) {
      const auto [hole, depth] = electrodes[i];
      // A third hole has no column of its own: its data would land on the second
      // hole's electrodes.
      if (hole != s.first_hole && hole != s.second_hole)
        throw OutputError("The readings name a third drillhole, " +
                          drillholes().hole(hole).HoleNumberText + ", besides " + s.first_name +
                          " and " + s.second_name +
                          ": a crosshole section spans two drillholes only");
      const int32_t column = hole == s.first_hole ? 1 : s.ns + 1;
      const int32_t row = steps_of(depth, z_step) + 1;
      auto [at, added] =
          grid.try_emplace({column, row}, static_cast<int32_t>(s.electrodes.size()) + 1);
      if (added) s.electrodes.push_back({column, row});
      *numbers[i] = at->second;
    }
  }
}

}  // namespace

double r2_hole_separation(double distance, float step) {
  return static_cast<double>(step) * steps_of(distance, step);
}

void r2_resistivity_bounds(float smallest, float largest, float& rho_min, float& rho_max) {
  rho_min = 1.0f;
  rho_max = 1000.0f;
  // An empty range (no resistivity, or all one value) and a range reaching 0 or below,
  // where no power of ten lies below half the smallest, keep the standard bounds.
  if (!(smallest < largest) || !(smallest > 0)) return;
  const float half = smallest / 2, twice = largest * 2;
  for (int32_t i = 0; i < kMostBoundSteps && rho_min > half; ++i) rho_min /= 10;
  rho_max = 1.0f;
  for (int32_t i = 0; i < kMostBoundSteps && rho_max < twice; ++i) rho_max *= 10;
}

void fill_r2_mesh_nodes(TwoDLineGeometry& g, int32_t n, int32_t nz, float x_step, float z_step) {
  const int64_t x_count = static_cast<int64_t>(n) + 2 * kPaddingCells + 1;
  const int64_t z_count = static_cast<int64_t>(nz) + kPaddingCells + 1;
  if (x_count > max_line_nodes || z_count > max_line_nodes)
    throw OutputError("The crosshole mesh would need " + std::to_string(x_count) + " x nodes and " +
                      std::to_string(z_count) + " depth nodes; at most " +
                      std::to_string(max_line_nodes) + " each are possible");
  g.mesh_x.assign(static_cast<std::size_t>(x_count) + 1, 0.0f);
  g.mesh_x_count = static_cast<int32_t>(x_count);
  const std::size_t first = kPaddingCells + 1;
  g.mesh_x[first] = 0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i)
    g.mesh_x[first + i] = g.mesh_x[first + i - 1] + x_step;
  float step = x_step;
  const std::size_t last = first + static_cast<std::size_t>(n);
  for (std::size_t i = 1; i <= kPaddingCells; ++i, step *= 2) {
    g.mesh_x[first - i] = g.mesh_x[first - i + 1] - step;
    g.mesh_x[last + i] = g.mesh_x[last + i - 1] + step;
  }

  g.mesh_z.assign(static_cast<std::size_t>(z_count) + 1, 0.0f);
  g.mesh_z_count = static_cast<int32_t>(z_count);
  g.mesh_z[1] = 0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(nz); ++i)
    g.mesh_z[i + 1] = g.mesh_z[i] + z_step;
  step = z_step;
  const std::size_t bottom = static_cast<std::size_t>(nz) + 1;
  for (std::size_t i = 1; i <= kPaddingCells; ++i, step *= 2)
    g.mesh_z[bottom + i] = g.mesh_z[bottom + i - 1] + step;
}

std::optional<R2Section> plan_r2_section(OutputSelectionState& records, TwoDLineState& line,
                                         TwoDLineGeometry& geometry, bool resistivity_only,
                                         const OutputOptions& o) {
  if (line.accepted_count <= 0 || records.output_reading_count <= 0) return std::nullopt;
  check_holes(line);
  dbmaint::DrillholeList& list = drillholes();

  R2Section s;
  s.first_hole = list.UsedHoles.at(1);
  s.second_hole = list.UsedHoles.at(2);
  const dbmaint::Drillhole& a = list.hole(s.first_hole);
  const dbmaint::Drillhole& b = list.hole(s.second_hole);
  s.first_name = a.HoleNumberText;
  s.second_name = b.HoleNumberText;
  s.hole_separation = r2_hole_separation(std::hypot(a.X - b.X, a.Y - b.Y), o.x_rounding);
  line.HoleSeparation = s.hole_separation;

  if (!line_has_data(records, line, resistivity_only)) return std::nullopt;
  average_line_records(records, line, o, r2_collection);
  written_records(records, line, s);
  s.deepest = deepest_electrode(records, o.elevation_rounding);

  s.name = "Crosshole_" + s.first_name + "_" + s.second_name;
  // Hole numbers come from imported collar files: their file form never leads out of
  // the output folder.
  s.file_name = "Crosshole_" + label_file_name(s.first_name) + "_" + label_file_name(s.second_name);
  if (!kestrine::base::file_name_component(s.file_name))
    throw OutputError("The section name " + s.name + " cannot be a file name");

  s.ns = steps_of(s.hole_separation, o.x_rounding);
  s.n = made_even(s.ns);
  s.nz = made_even(steps_of(s.deepest, o.elevation_rounding));
  fill_r2_mesh_nodes(geometry, s.n, s.nz, o.x_rounding, o.elevation_rounding);
  const int64_t cells = (static_cast<int64_t>(s.n) + 2 * kPaddingCells) *
                        (static_cast<int64_t>(s.nz) + kPaddingCells);
  if (cells > std::numeric_limits<int32_t>::max())
    throw OutputError("The crosshole mesh would have " + std::to_string(cells) +
                      " cells, beyond what its file can count");
  s.element_count = static_cast<int32_t>(cells);
  r2_resistivity_bounds(s.smallest_resistivity, s.largest_resistivity, s.rho_min, s.rho_max);
  number_electrodes(records, s, o.elevation_rounding);
  return s;
}

}  // namespace orvex::output
