// The older writer's header stage: its mesh nodes, grid sizes and mesh (one padding line
// each side), the measurement lines, the locations table, the point electrodes and the
// number of data.
#include "dao/bulk_write.h"
#include "export/res3d_old/old_res3d_writer.h"

#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "export/inversion_locations_table.h"
#include "export/output_numbers.h"
#include "export/output_options.h"
#include "export/res3d/res3d_data_fields.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_mesh_section.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/point_transform.h"
#include "util/numbers/print_zones.h"

#include "base/text.h"

#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

namespace {

constexpr const char* kLocationsTable = "RESINV3D Locations Table";

// The used slots in file order.
std::vector<const OldRes3dSlot*> used_slots(const OldRes3dReadingTable& table) {
  std::vector<const OldRes3dSlot*> used;
  for (int32_t p = 1; p <= table.slot_count(); ++p)
    if (table.slot_at_position(p).reading.UseReading != 0)
      used.push_back(&table.slot_at_position(p));
  return used;
}

ElectrodePoints loaded_positions(const OldRes3dReading& r) {
  return {
      {{r.C1X, r.C1Y, r.C1Z}, {r.C2X, r.C2Y, r.C2Z}, {r.P1X, r.P1Y, r.P1Z}, {r.P2X, r.P2Y, r.P2Z}}};
}

std::string count_item(int32_t value) { return util::PrintZoneLine().whole(value).str(); }

void write_trapezoidal_form(OutputFile& out, OldRes3dRun& run) {
  const ElectrodeNodeLists& nodes = run.res3d.nodes;
  // Lines run along y with the orientation -1, so their count comes first.
  const bool along_y = run.table.line_orientation == -1;
  out.write_line(count_item(along_y ? nodes.y_nodes.count : nodes.x_nodes.count));
  out.write_line(count_item(along_y ? nodes.x_nodes.count : nodes.y_nodes.count));
  out.write_line("Trapezoidal Grid used");
  out.write_line("Location of electrodes given by line");
  write_old_res3d_trapezoid_locations(out, run);
  out.write_line(
      "Type of geometric factor (0=horizontal distance, 1=linear distance, 2=user defined)");
  out.write_line("0");
}

// A row per used reading, whatever its geometric term, at the positions the data lines
// take them from (before the output transform).
void fill_locations_table(const std::vector<const OldRes3dSlot*>& used, const OutputOptions& o) {
  create_inversion_locations_table(kLocationsTable);
  // A survey's thousands of rows commit in batches.
  kestrine::dao::BulkWrite batches(db::survey_database().database);
  InversionLocationRows rows(kLocationsTable);
  for (const OldRes3dSlot* slot : used) {
    InversionLocationRow row = inversion_location_row(slot->reading);
    const ElectrodePoints e = old_res3d_positions(slot->reading, o);
    for (std::size_t k = 0; k < e.size(); ++k) row.positions[k] = {e[k].x, e[k].y, e[k].z};
    rows.add(row);
  }
  rows.finish();
  batches.Commit();
}

// The used readings as the sorted electrode list takes them: stations, labels, line
// numbers and elevations as loaded, x and y of their table rows.
std::vector<OutputReadingRecord> point_records(const std::vector<const OldRes3dSlot*>& used,
                                               const OutputOptions& options) {
  std::vector<OutputReadingRecord> records;
  records.reserve(used.size());
  for (const OldRes3dSlot* slot : used) {
    const OldRes3dReading& r = slot->reading;
    const ElectrodePoints e = old_res3d_positions(r, options);
    OutputReadingRecord o;
    o.C1 = r.C1, o.C2 = r.C2, o.P1 = r.P1, o.P2 = r.P2;
    o.TxLine = r.TxLine, o.Tx2Line = r.Tx2Line, o.RxLine = r.RxLine, o.Rx2Line = r.Rx2Line;
    o.TxLineNumber = r.TxLineNumber, o.Tx2LineNumber = r.Tx2LineNumber;
    o.RxLineNumber = r.RxLineNumber, o.Rx2LineNumber = r.Rx2LineNumber;
    o.C1X = e[0].x, o.C1Y = e[0].y, o.C1Z = e[0].z;
    o.C2X = e[1].x, o.C2Y = e[1].y, o.C2Z = e[1].z;
    o.P1X = e[2].x, o.P1Y = e[2].y, o.P1Z = e[2].z;
    o.P2X = e[3].x, o.P2Y = e[3].y, o.P2Z = e[3].z;
    records.push_back(std::move(o));
  }
  return records;
}

void write_point_electrodes(OutputFile& out, OldRes3dRun& run,
                            const std::vector<const OldRes3dSlot*>& used) {
  const OutputOptions& o = run.res3d.options;
  const bool points = o.res3d_point_electrodes != 0;
  build_sorted_electrode_list(run.res3d.selection, o.coordinate_mode == 1 && points ? 2 : 1,
                              point_records(used, o));
  // With drillholes the mesh section has listed the point electrodes already; a second
  // block would stand where the number of data belongs.
  const geometry::SortedElectrodeList& list = run.res3d.selection.sorted_electrodes;
  if (!points || list.count < 1 || run.drillholes_loaded) return;
  std::vector<PointElectrodeLine> lines;
  for (int32_t p = 1; p <= list.count; ++p) {
    const auto& row = list.rows.at(static_cast<std::size_t>(p));
    ElectrodePoint e{row[3], row[4], row[2]};
    carry_output_transform(run.res3d, e);
    lines.push_back(o.res3d_swap_xy != 0 ? PointElectrodeLine{e.y, e.x, e.z}
                                         : PointElectrodeLine{e.x, e.y, e.z});
  }
  write_res3d_point_electrodes(out, lines, false, o);
}

}  // namespace

bool old_res3d_uses_map_columns(const OutputOptions& o) {
  return o.coordinate_mode == 1 && (o.res3d_trapezoidal_mesh != 0 || o.res3d_point_electrodes != 0);
}

ElectrodePoints old_res3d_positions(const OldRes3dReading& r, const OutputOptions& o) {
  if (!old_res3d_uses_map_columns(o)) return loaded_positions(r);
  return {{{r.MapC1X, r.MapC1Y, r.C1Z},
           {r.MapC2X, r.MapC2Y, r.C2Z},
           {r.MapP1X, r.MapP1Y, r.P1Z},
           {r.MapP2X, r.MapP2Y, r.P2Z}}};
}

void carry_output_transform(const Res3dRun& state, ElectrodePoint& p) {
  if (state.use_output_transform != 0 && old_res3d_uses_map_columns(state.options))
    geometry::apply_point_transform(state.output_transform, geometry::transform_forward, p.x, p.y,
                                    p.z);
}

void build_old_res3d_mesh_nodes(OldRes3dRun& run) {
  const OutputOptions& o = run.res3d.options;
  const OldRes3dReadingTable& table = run.table;
  ElectrodeNodeLists& nodes = run.res3d.nodes;
  nodes.x_nodes.clear();
  nodes.y_nodes.clear();
  nodes.elevations.clear();
  for (const OldRes3dSlot* slot : used_slots(table)) {
    const OldRes3dReading& r = slot->reading;
    const ElectrodePoints e = loaded_positions(r);
    // A pole array's remote electrode is no part of the ground the mesh covers.
    const bool c2_out =
        o.res3d_exclude_c2 != 0 || remote_electrode(r.SurveyType, r.C2X, r.C2Y, r.C1X, r.C1Y, true);
    const bool p2_out = remote_electrode(r.SurveyType, r.P2X, r.P2Y, r.P1X, r.P1Y, false);
    for (std::size_t k = 0; k < e.size(); ++k) {
      if ((k == 1 && c2_out) || (k == 3 && p2_out)) continue;
      nodes.x_nodes.add(e[k].x);
      nodes.y_nodes.add(e[k].y);
      // An unset elevation is held as 0 and enters as such.
      if (o.use_elevations != 0) nodes.elevations.add(e[k].z);
    }
  }
  if (nodes.elevations.count == 0) {
    nodes.elevations.add(0);
    nodes.elevations.occurrences[0] = static_cast<int32_t>(table.loaded.size());
  }
  refine_mesh_nodes(nodes, o);
}

void write_old_res3d_header_and_mesh(OutputFile& out, OldRes3dRun& run, int32_t data_count) {
  const OutputOptions& o = run.res3d.options;
  const bool holes = run.drillholes_loaded;
  geometry::GeometryState& g = geometry::geometry_state();
  if (o.coordinate_mode == 0 && g.elevation.point_count > 0)
    geometry::create_elevation_triangulation(0, g.elevation, g.survey_transform);
  if (holes)
    write_drillhole_mesh(out, o);
  else if (o.res3d_trapezoidal_mesh != 0)
    write_trapezoidal_form(out, run);
  else
    write_nonuniform_mesh(out, run.res3d, 1, 1);
  if (!holes) write_res3d_measurement_lines(out, o);

  const std::vector<const OldRes3dSlot*> used = used_slots(run.table);
  fill_locations_table(used, o);
  write_point_electrodes(out, run, used);
  out.write_line(number_text(data_count, "0"));
}

}  // namespace orvex::output
