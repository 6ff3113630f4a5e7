// The built-in colour tables, and the members whose behaviour comes with the overlay code
// of the control: until then those answer as a viewer with nothing loaded (status -1,
// counts 0, nothing drawn, nothing changed).
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/colour_tables.h"

namespace qelgrid::viewer {

void GridViewer::MoveGraphicsItem(int32_t&, int32_t&, float&, float&) {}
void GridViewer::MoveGraphicsItemD(int32_t&, int32_t&, double&, double&) {}

bool GridViewer::SelectPoint(int32_t&, int32_t&) const { return false; }
void GridViewer::setSelectPoint(int32_t&, int32_t&, bool) {}
void GridViewer::DeleteGraphicsItem(int32_t&) {}
void GridViewer::draw_box(double&, double&, int32_t&) {}

// No overlay item is made: item number 0.
qint32 GridViewer::DrawLine(float&, float&, float&, float&, int32_t&, int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawLineD(double&, double&, double&, double&, int32_t&, int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawMarker(float&, float&, int32_t&, int32_t&, int32_t&) { return 0; }
qint32 GridViewer::DrawMarkerD(double&, double&, int32_t&, int32_t&, int32_t&) { return 0; }
qint32 GridViewer::DrawPolyMarker(int32_t&, std::vector<float>&, std::vector<float>&, int32_t&,
                                  int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawPolyMarkerD(int32_t&, std::vector<double>&, std::vector<double>&,
                                   int32_t&, int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawPolygon(int32_t&, std::vector<float>&, std::vector<float>&, int32_t&,
                               int32_t&, int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawPolygonD(int32_t&, std::vector<double>&, std::vector<double>&, int32_t&,
                                int32_t&, int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawPolyLine(int32_t&, std::vector<float>&, std::vector<float>&, int32_t&,
                                int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawPolyLineD(int32_t&, std::vector<double>&, std::vector<double>&, int32_t&,
                                 int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawRectangle(float&, float&, float&, float&, int32_t&, int32_t&, int32_t&,
                                 int32_t&) {
  return 0;
}
qint32 GridViewer::DrawRectangleD(double&, double&, double&, double&, int32_t&, int32_t&,
                                  int32_t&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawText(float&, float&, float&, float&, int32_t&, QString&, int32_t&) {
  return 0;
}
qint32 GridViewer::DrawTextD(double&, double&, float&, float&, int32_t&, QString&, int32_t&) {
  return 0;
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
