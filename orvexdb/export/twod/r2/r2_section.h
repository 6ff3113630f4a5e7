// The crosshole section that the R2 and ResistivityImager2D files of a pass describe:
// the two drillholes it spans, its rounded width and depth, the mesh nodes, the
// resistivity limits of the inversion, the records written and the electrode list.
// Everything is settled here before a file is written, so a pass that cannot be
// written leaves no file behind.
#pragma once

#include "export/output_options.h"
#include "export/twod/line_collection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// The refusal of a survey without drillhole collars, whose lines are surface lines: what
// the two formats need, and what writes such lines instead.
inline constexpr std::string_view kR2NeedsCollars =
    "R2 and ResistivityImager2D files describe a section between two drillholes, and this "
    "survey has no drillhole collars: its lines are surface lines. Export a surface line as "
    "\"Brask Res2dInv\" or \"UBC IP2D\", or import the collars (\"Drillhole Collars\" of the "
    "import menu) to write a crosshole section";

// The collection of an R2 or ResistivityImager2D pass: every electrode at its hole's
// collar with its depth as Z, repeats always merged with their voltages' signs, no
// moving, swapping, dipole or elevation points.
inline constexpr LineCollectionVariant r2_collection{
    .merge = LineCollectionVariant::Merge::Always,
    .signed_voltage = true,
    .move_electrodes = false,
    .never_swap = true,
    .crosshole = LineCollectionVariant::Crosshole::Collars,
    .dipole = LineCollectionVariant::Dipole::None,
    .keep_second_lines = true,
    .line_names = false,
    .gather_elevations = false};

// An electrode of the section: its column (1 for the first hole, the separation in
// cells + 1 for the second) and its row (1 at the collars, one per depth step).
struct R2Electrode {
  int32_t column = 0;
  int32_t row = 0;
};

struct R2Section {
  // The drillholes (indices of the drillhole list) the pass named first and second,
  // with their hole number texts.
  int32_t first_hole = 0, second_hole = 0;
  std::string first_name, second_name;
  // "Crosshole_<first>_<second>", as the titles show it, and as it may stand in a file
  // or folder name.
  std::string name;
  std::string file_name;
  // The collar distance rounded to the x step, and the deepest rounded electrode depth.
  double hole_separation = 0;
  float deepest = 0;
  // Core cells across (made even), down (made even) and between the holes.
  int32_t n = 0, nz = 0, ns = 0;
  // The mesh's cells, every one of the one region.
  int32_t element_count = 0;
  // Smallest and largest mean resistivity of the written records, and the inversion's
  // bounds from them.
  float smallest_resistivity = 1e32f, largest_resistivity = -1e32f;
  float rho_min = 1, rho_max = 1000;
  // The records written (with a resistivity and a voltage), in record order.
  std::vector<int32_t> written;
  // Electrode k (from 1) at entry k - 1, numbered in order of first use.
  std::vector<R2Electrode> electrodes;
};

// The collar distance rounded to a whole number of steps (halves to even).
double r2_hole_separation(double distance, float step);

// The inversion's resistivity bounds: the largest power of ten up to 1 not above half
// the smallest resistivity, and the smallest power of ten from 1 not below twice the
// largest; 1 and 1000 when the range is empty or not above 0.
void r2_resistivity_bounds(float smallest, float largest, float& rho_min, float& rho_max);

// The section's nodes into the 2-D line geometry: n + 17 x nodes (the first hole on
// node 9, eight padding cells each side doubling outwards) and nz + 9 depth nodes from
// 0 down (eight padding cells below). Throws when either list would exceed the limit.
void fill_r2_mesh_nodes(TwoDLineGeometry& geometry, int32_t n, int32_t nz, float x_step,
                        float z_step);

// Settles the section of the pass from its collected records, or nothing when the pass
// has nothing to write (no reading taken, or no resistivity or IP value, or no
// resistivity with "Resistivity Only"). Averages the records, numbers their electrodes
// (kept in each record's C1Node .. P2Node) and fills the mesh nodes. Throws, before any
// file is written, for a pass without drillhole collars, with a single hole, or whose
// written records name a third hole.
std::optional<R2Section> plan_r2_section(OutputSelectionState& records, TwoDLineState& line,
                                         TwoDLineGeometry& geometry, bool resistivity_only,
                                         const OutputOptions& o);

}  // namespace orvex::output
