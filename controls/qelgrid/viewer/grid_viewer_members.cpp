// The built-in colour tables, and the members whose behaviour comes with the histogram
// and colour-map code of the control: until then those answer as a viewer with nothing
// loaded (status -1, counts 0, nothing changed).
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/colour_tables.h"

namespace qelgrid::viewer {

namespace {
constexpr int32_t kNothingLoaded = -1;
}  // namespace

void GridViewer::ReadHistogram(int32_t& ierr) { ierr = kNothingLoaded; }

void GridViewer::DefineColourMap(int32_t&, std::vector<float>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}

void GridViewer::SetPlotSteps(float&, float&, int32_t&, float&, float&, float&) {}
void GridViewer::GetHistogram(float&, float&, std::vector<int32_t>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::GetHistogramFile(QString&, int32_t& ierr) { ierr = kNothingLoaded; }
void GridViewer::GetColourMap(int32_t& ncol, std::vector<float>&, int32_t& ierr) {
  ncol = 0;
  ierr = kNothingLoaded;
}
void GridViewer::setColourMapFile(const QString&) {}
QString GridViewer::ColourMapFile() const { return QString::fromStdString(state_.ColourMapFile); }

void GridViewer::DefineHistogram(float&, float&, std::vector<int32_t>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}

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
