#include "export/ubc3d/dcip3d/dcip3d_mesh_setup.h"

#include "base/numbers.h"
#include "base/replace_file.h"
#include "base/text.h"
#include "errors/error_report.h"
#include "export/mesh_size_limit.h"
#include "export/output_file.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/mesh/ubc_mesh_file.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "util/math/sorted_search.h"
#include "util/util_state.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvex::output {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultMeshName = "3dip.mesh";

void add_node(std::size_t axis, double value) {
  OutputWindowState& s = output_window_state();
  int32_t count = static_cast<int32_t>(s.mesh_node_lists[axis].size());
  util::add_unique_sorted_value(false, count, s.mesh_node_lists[axis], s.mesh_node_hits[axis],
                                value);
  s.mesh_node_lists[axis].resize(static_cast<std::size_t>(count));
  s.mesh_node_hits[axis].resize(static_cast<std::size_t>(count));
}

// Outward to multiples of the step: the low end down, the high end up.
template <typename Number>
void round_out(Number& lo, Number& hi, double step) {
  const Number low = static_cast<Number>(step * kestrine::base::round_half_even(lo / step));
  lo = low > lo ? static_cast<Number>(low - step) : low;
  const Number high = static_cast<Number>(step * kestrine::base::round_half_even(hi / step));
  hi = high < hi ? static_cast<Number>(high + step) : high;
}

void require_positive(float step, const char* what) {
  // A step of 0 would never reach the end of the extent.
  if (!(step > 0)) throw OutputError(std::string("The ") + what + " rounding must be positive");
}

void add_electrode_elevations(OutputSelectionState& sel) {
  for (int32_t k = 1; k <= sel.output_reading_count; ++k) {
    const OutputReadingRecord& r = output_record(sel, k);
    const double xs[] = {r.C1X, r.C2X, r.P1X, r.P2X};
    const double ys[] = {r.C1Y, r.C2Y, r.P1Y, r.P2Y};
    const double zs[] = {r.C1Z, r.C2Z, r.P1Z, r.P2Z};
    for (int e = 0; e < 4; ++e)
      if (zs[e] > unset_value_limit)
        add_output_elevation(0, xs[e], ys[e], zs[e], sel.output_elevations);
  }
}

// The user's mesh file in the output folder: copied there unless it is that very file.
void place_mesh_file_copy(const fs::path& folder, const fs::path& source) {
  const fs::path target = folder / kestrine::paths::file_name_of_path(source.string());
  if (fs::exists(target) && fs::equivalent(source, target)) return;
  std::ifstream in(source, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in || !kestrine::base::replace_file_contents(target, bytes.str()))
    throw OutputError("The mesh file could not be copied to " + target.string());
}

MeshSetupStatus read_existing_mesh(const fs::path& folder, const fs::path& source) {
  place_mesh_file_copy(folder, source);
  const UbcMeshRead read = read_ubc_mesh_file(source);
  if (!read.ok()) {
    kestrine::prompt::message_box(read.message);
    return MeshSetupStatus::Stopped;
  }
  // The axes' own definitions (core and padding) stay as the editor left them.
  for (std::size_t a = 0; a < 3; ++a) {
    output_window_state().mesh_axes[a].cell_widths = read.axes[a].cell_widths;
    output_window_state().mesh_axes[a].node_positions = read.axes[a].node_positions;
  }
  return MeshSetupStatus::Ready;
}

bool mesh_defined() {
  for (const MeshAxisDefinition& axis : output_window_state().mesh_axes)
    if (axis.cell_count() == 0) return false;
  return true;
}

}  // namespace

MeshSetupStatus setup_dcip3d_mesh(const fs::path& folder, OutputSelectionState& selection,
                                  OutputOptions& options, bool use_existing_mesh_file, double& xmin,
                                  double& xmax, double& ymin, double& ymax, float& zmin,
                                  float& zmax) {
  OutputWindowState& s = output_window_state();
  const OutputOptions& o = options;
  for (std::size_t a = 0; a < 3; ++a) {
    s.mesh_node_lists[a].clear();
    s.mesh_node_hits[a].clear();
  }
  // The roundings "Output Data" took from the window's boxes.
  const float rx = o.x_rounding, ry = o.y_rounding, rz = o.elevation_rounding;
  s.mesh_rounding = {rx, ry, rz};
  require_positive(rx, "X coordinate");
  require_positive(ry, "Y coordinate");
  round_out(xmin, xmax, rx);
  round_out(ymin, ymax, ry);
  if (zmax < zmin) zmin = zmax = 0;
  const bool elevations = o.use_elevations == 1;
  if (elevations && zmin > -1e30f && zmin < 1e30f) {
    require_positive(rz, "elevation");
    round_out(zmin, zmax, rz);
  }
  // Refused before a node list is made for it.
  const bool z_axis = elevations && zmin > -1e30f && zmin < 1e30f;
  const std::string too_large =
      mesh_size_refusal(std::floor((xmax - xmin) / rx) + 1, std::floor((ymax - ymin) / ry) + 1,
                        z_axis ? std::floor((static_cast<double>(zmax) - zmin) / rz) + 1 : 1);
  if (!too_large.empty()) {
    kestrine::prompt::message_box(too_large);
    return MeshSetupStatus::Stopped;
  }
  for (double v = xmin; v <= xmax; v += rx) add_node(kMeshAxisX, v);
  for (double v = ymin; v <= ymax; v += ry) add_node(kMeshAxisY, v);
  if (elevations && zmin > -1e30f) {
    require_positive(rz, "elevation");
    for (double v = zmin; static_cast<float>(v) <= zmax; v += rz) add_node(kMeshAxisZ, v);
  }
  if (elevations && zmin > -1e30f && !selection.downhole_electrodes_in_use)
    add_electrode_elevations(selection);
  if (s.mesh_node_lists[kMeshAxisZ].empty()) {
    s.mesh_node_lists[kMeshAxisZ] = {0.0};
    s.mesh_node_hits[kMeshAxisZ] = {20};
  }

  std::string& mesh_name = s.ubc3d_definitions.ubc_files[3];
  const std::string named(kestrine::base::trim_blanks(mesh_name));
  const std::string found = named.empty() ? std::string() : kestrine::paths::file_exists(named);
  if (use_existing_mesh_file && !found.empty()) {
    // The file as found on disk, whose name may differ in letter case.
    if (read_existing_mesh(folder, fs::path(named).parent_path() / found) ==
        MeshSetupStatus::Stopped)
      return MeshSetupStatus::Stopped;
  } else {
    if (named.empty()) mesh_name = kDefaultMeshName;
    int32_t ierr = 0;
    output_UBC_mesh(folder, ierr);
    if (ierr < 0) return MeshSetupStatus::Stopped;
    // The editor's fallback for a rounding not above 0 holds for the rest of the run.
    options.x_rounding = s.mesh_rounding[kMeshAxisX];
    options.y_rounding = s.mesh_rounding[kMeshAxisY];
    options.elevation_rounding = s.mesh_rounding[kMeshAxisZ];
  }
  if (!mesh_defined()) {
    build_mesh_axis(s.mesh_axes[kMeshAxisX]);
    build_mesh_axis(s.mesh_axes[kMeshAxisY]);
    build_depth_mesh_axis(s.mesh_axes[kMeshAxisZ]);
  }
  if (!mesh_defined()) {
    kestrine::prompt::message_box("The mesh is not correctly defined");
    return MeshSetupStatus::Stopped;
  }
  return MeshSetupStatus::Ready;
}

void output_UBC_mesh(const fs::path& folder, int32_t& ierr) {
  ierr = 0;
  util::util_state().dialog_cancelled = -1;
  // The editor is the form's; without it the mesh cannot be confirmed, which is a fault
  // of the program, never a silent cancel.
  const auto& show = output_writer_hooks().show_mesh_editor;
  if (!show) throw OutputError("the UBC 3-D mesh editor is not available");
  show();
  if (util::util_state().dialog_cancelled != 0 || !mesh_defined()) {
    ierr = -1;
    return;
  }
  const OutputWindowState& s = output_window_state();
  const fs::path path = folder / kestrine::paths::file_name_of_path(
                                     kestrine::base::trim_blanks(s.ubc3d_definitions.ubc_files[3]));
  try {
    write_ubc_mesh_file(path, s.mesh_axes);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while creating the mesh file: ", e);
    ierr = -1;
  }
}

}  // namespace orvex::output
