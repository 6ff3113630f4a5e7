#include "program/program_hooks.h"

#include "dbmaint/locations/node_locations.h"
#include "display/node/node_display.h"
#include "display/decay/decay_graph.h"
#include "eminv/config_window/em_flag_options.h"
#include "eminv/emlayer_library.h"
#include "emlayer/emlayer_api.h"
#include "eminv/result_display/em_result_display.h"
#include "eminv/em_inversion_state.h"
#include "eminv/sections/section_grid_file.h"
#include "export/twod/section_geometry.h"
#include "import/window/import_window_services.h"
#include "import/store/reading_store_state.h"
#include "mainwin/dialogs/data_units_dialog.h"
#include "processing/window_sets/default_window_sets.h"
#include "processing/processing_state.h"
#include "program/edit_data_prompt_bridge.h"
#include "program/em_average_hooks.h"

#include <memory>

namespace orvex {

void install_program_hooks() {
  processing::install_default_window_sets();
  // The EM inversion library is bound from its file in the program's library folders at
  // its first call; without the file every call reports it not installed.
  kestrine::emlayer::install_emlayer(std::make_shared<eminv::EmLayerLibrary>());
  // The fixed entries of the view and coordinate lists, which the main window's lists show.
  display::initialise_display_controls();
  // The window's return to its empty state also empties the reading editor's tables.
  display::install_repeat_editor_reset();
  // The display load, the reading editor, the node recomputation, the open and the
  // Recalculate menu average the TEM readings through the import area.
  install_em_average_hooks();
  // The decay graph shows the stored EM inversion results of TEM data with "Inverted".
  eminv::install_em_result_display();
  // The EM data-flag options ask for their rules in the "Edit Data" dialog.
  eminv::em_flag_services().edit_data_prompt = edit_data_prompt;
  // The import asks for missing data units in the "Edit Data" dialog.
  import::import_window_services().ask_data_units = mainwin::ask_data_units;
  // The site map takes its electrodes from the location lookup of database upkeep, whose
  // lists count from 0 where the site map's count from 1.
  processing::processing_state().site_map.initialise_locations = [](int16_t mode,
                                                                    processing::SiteMapData& d) {
    dbmaint::LocationListing current, potential;
    dbmaint::initialise_electrode_locations(mode, current, potential);
    const auto take = [](const dbmaint::LocationListing& l, int32_t& entry_count,
                         processing::ElectrodeTable& entries, int32_t& position_count,
                         std::vector<int32_t>& position_index) {
      entry_count = l.position_count;
      position_count = l.distinct_count;
      if (l.position_count == 0) return;
      entries.assign(1, {0, 0, 0, 0});
      for (const auto& p : l.positions)
        entries.push_back({static_cast<double>(p.node), p.x, p.y, p.elevation});
      position_index.assign(1, 0);
      for (int32_t i : l.distinct_index) position_index.push_back(i + 1);
    };
    take(current, d.c_electrode_count, d.c_electrodes, d.c_position_count, d.c_position_index);
    take(potential, d.p_electrode_count, d.p_electrodes, d.p_position_count, d.p_position_index);
  };
  // The 2-D exports describe their sections in the EM inversion's section grid record.
  output::section_grid_hooks().set_line_section = [](const output::LineSectionGeometry& line) {
    eminv::SectionGridSpecification& grid = eminv::em_inversion_state().section_grid;
    // The title and grid file stay: the writer sets them for each grid it describes.
    std::string title = std::move(grid.Title), grid_file = std::move(grid.GridFile);
    eminv::preset_section_grid_specification(grid);
    grid.Title = std::move(title);
    grid.GridFile = std::move(grid_file);
    grid.StartStation = line.start_station;
    grid.EndStation = line.end_station;
    grid.OriginEast = line.origin_x;
    grid.OriginNorth = line.origin_y;
    grid.Azimuth = line.azimuth;
    grid.ReferenceElevation = line.reference_elevation;
    grid.BottomElevation = line.bottom;
    grid.TopElevation = line.top;
    grid.StationFile = line.station_file;
    grid.StationColumn = 1;
    grid.EastColumn = 2;
    grid.NorthColumn = 3;
    grid.ElevationColumn = 4;
  };
  output::section_grid_hooks().name_section_grid = [](const std::string& title,
                                                      const std::string& grid_file) {
    eminv::SectionGridSpecification& grid = eminv::em_inversion_state().section_grid;
    grid.Title = title;
    grid.GridFile = grid_file;
  };
  output::section_grid_hooks().write_section_grid = eminv::write_section_grid_specification;
  // The display reset also releases the blob readers' buffers.
  processing::processing_state().display_array_resets.push_back([] {
    import::reading_store_state().decay_buffer = {};
    import::reading_store_state().comment_buffer = {};
  });
}

}  // namespace orvex
