// The built-in colour tables, and the members that name the output grid file.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/histogram/colour_tables.h"

namespace qelgrid::viewer {

void GridViewer::DefineOutputGridFileName(const QString& fname) {
  state_.output_grid_name = fname.toStdString();
}

void GridViewer::DefineElevationTable(int32_t& ncol, HostSingleTable& tableValues) {
  define_elevation_table(ncol, tableValues);
}
void GridViewer::DefineGreyTable(int32_t& ncol, HostSingleTable& tableValues) {
  define_grey_table(ncol, tableValues);
}
void GridViewer::DefineRainbowTable(int32_t& ncol, HostSingleTable& tableValues) {
  define_rainbow_table(ncol, tableValues);
}
void GridViewer::DefineSeismicTable(int32_t& ncol, HostSingleTable& tableValues) {
  define_seismic_table(ncol, tableValues);
}

}  // namespace qelgrid::viewer
