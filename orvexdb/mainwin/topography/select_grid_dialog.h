// "Select elevation grid": the user picks a grid file, sees it in the viewer the form
// hosts and stores it with "Import Grid"; further grids can follow before "Done".
#pragma once

#include "mainwin/import_menu/import_menu_services.h"
#include "mainwin/topography/topo_grid_store.h"

#include <functional>
#include <string>

namespace orvex::mainwin {

inline constexpr const char* kSelectGridTitle = "Select Image File";
inline constexpr const char* kSelectGridFilter =
    "Image Files|*.grd;*.gxf;*.ers;*.gdd;*.asc;*.bmp;*.jpg;*.tif;*.hgt;*.flt;*.dt1;*.dt3|All "
    "files (*.*)|*.*";

class SelectGridDialog {
 public:
  // Shows the chosen grid in the form's viewer; the form installs it.
  std::function<void(const std::string& path)> preview;

  // Double click on the name box, or "...": the open-file dialog from the selected grid,
  // then choose(). Cancel changes nothing.
  void select_grid();
  // Takes the grid when its header describes it: the selected path, its description and
  // the name box change together. A grid that cannot be read leaves the earlier choice.
  void choose(const std::string& path);
  // The selection as its header or the viewer describes it; the name box shows the
  // file name, the viewer the grid.
  void take_grid(const std::string& path, const TopoGridDescription& grid);
  // "Import Grid": nothing without a selection; an invalid description is refused with
  // "The grid file is not valid"; otherwise the grid is stored and the dialog stays open.
  void import_grid();

  // "Grid is defined in map coordinates ".
  bool map_coordinates = false;
  const std::string& topo_image_text() const { return topo_image_text_; }
  const std::string& selected_path() const { return selected_path_; }
  const TopoGridDescription& description() const { return description_; }

 private:
  std::string selected_path_;
  TopoGridDescription description_;
  std::string topo_image_text_;
};

// Import Data > "Topography Grid": ends the working copy, shows the dialog modally and,
// when a grid was stored, recomputes the plot points and elevations and shows the first
// node that holds data. Nothing while the main window is busy.
void menu_import_topo_grid(const ImportMenuServices& services = program_import_menu_services());

}  // namespace orvex::mainwin
