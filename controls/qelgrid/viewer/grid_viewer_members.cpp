// The members whose behaviour comes with the loading, display, overlay, histogram and
// colour-map code of the control. Until then they answer as a viewer with nothing
// loaded: status -1, counts 0, nothing drawn, nothing changed.
#include "qelgrid/viewer/grid_viewer.h"

#include <utility>

namespace qelgrid::viewer {

namespace {
constexpr int32_t kNothingLoaded = -1;
}  // namespace

void GridViewer::DefineElevationTable(int32_t& ncol, std::vector<float>&) { ncol = 0; }
void GridViewer::DefineGreyTable(int32_t& ncol, std::vector<float>&) { ncol = 0; }
void GridViewer::DefineRainbowTable(int32_t& ncol, std::vector<float>&) { ncol = 0; }
void GridViewer::DefineSeismicTable(int32_t& ncol, std::vector<float>&) { ncol = 0; }

void GridViewer::GetGridValues(int32_t&, std::vector<float>&, std::vector<float>&,
                               std::vector<float>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::GetGridValueD(int32_t&, std::vector<double>&, std::vector<double>&,
                               std::vector<float>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}

void GridViewer::SaveHistogram() {}
void GridViewer::DefineHistogramFile(QString&, int32_t& ierr) { ierr = kNothingLoaded; }

QString GridViewer::gridfile() const { return QString::fromStdString(state_.gridfile); }
void GridViewer::setGridfile(const QString&) {}

// 1 with the image held for drawing, 0 when the file cannot be read as an image.
qint32 GridViewer::LoadGraphicDC(QString& sFileName) {
  QImage image;
  if (!image.load(sFileName)) return 0;
  image_ = std::move(image);
  return 1;
}
qint32 GridViewer::LoadGrid(bool&) { return kNothingLoaded; }

void GridViewer::MoveGraphicsItem(int32_t&, int32_t&, float&, float&) {}
void GridViewer::MoveGraphicsItemD(int32_t&, int32_t&, double&, double&) {}
void GridViewer::ReadHistogram(int32_t& ierr) { ierr = kNothingLoaded; }

void GridViewer::DefineColourMap(int32_t&, std::vector<float>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}

void GridViewer::SetDisplayLimits(float&, float&, float&, float&, float*, float*) {}
void GridViewer::SetDisplayLimitsD(double&, double&, double&, double&, double*, double*) {}
bool GridViewer::SelectPoint(int32_t&, int32_t&) const { return false; }
void GridViewer::setSelectPoint(int32_t&, int32_t&, bool) {}
void GridViewer::SetPlotSteps(float&, float&, int32_t&, float&, float&, float&) {}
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

void GridViewer::GetGridLimits(float&, float&, float&, int32_t&, float&, float&, float&, int32_t&,
                               float&, float&, float&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::GetGridLimitsD(double&, double&, double&, int32_t&, double&, double&, double&,
                                int32_t&, float&, float&, float&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::GetHistogram(float&, float&, std::vector<int32_t>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::GetHistogramFile(QString&, int32_t& ierr) { ierr = kNothingLoaded; }
void GridViewer::GetShapeLimits(float&, float&, float&, float&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::GetShapeLimitsD(double&, double&, double&, double&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::GetColourMap(int32_t& ncol, std::vector<float>&, int32_t& ierr) {
  ncol = 0;
  ierr = kNothingLoaded;
}
void GridViewer::GetDXFLimits(float&, float&, float&, float&, int32_t& ierr) {
  ierr = kNothingLoaded;
}

void GridViewer::TransformCoordPoint(int32_t&, float&, float&) {}
void GridViewer::TransformCoordPointD(int32_t&, double&, double&) {}

void GridViewer::setColourMapFile(const QString&) {}
QString GridViewer::ColourMapFile() const { return QString::fromStdString(state_.ColourMapFile); }

void GridViewer::DefineHistogram(float&, float&, std::vector<int32_t>&, int32_t& ierr) {
  ierr = kNothingLoaded;
}

void GridViewer::DefineOutputGridFileName(const QString& fname) {
  state_.output_grid_name = fname.toStdString();
}

qint32 GridViewer::ImageLimits(float&, float&, float&, float&) const { return kNothingLoaded; }
qint32 GridViewer::ImageLimitsD(double&, double&, double&, double&) const {
  return kNothingLoaded;
}
void GridViewer::setImageLimits(float&, float&, float&, float&, qint32) {}
void GridViewer::setImageLimitsD(double&, double&, double&, double&, qint32) {}

void GridViewer::DefineCoordDisplayTransform(float&, float&, float&, float&, float&, float&,
                                             float&, float&, int32_t& ierr) {
  ierr = kNothingLoaded;
}
void GridViewer::DefineCoordDisplayTransformD(double&, double&, double&, double&, double&,
                                              double&, double&, double&, int32_t& ierr) {
  ierr = kNothingLoaded;
}

qint32 GridViewer::ViewerSettings(enumViewerEvent&, qint16&, float&, float&, float&, float&,
                                  float&, float&, float&) const {
  return kNothingLoaded;
}
qint32 GridViewer::ViewerSettingsD(enumViewerEvent&, qint16&, double&, double&, double&, double&,
                                   double&, double&, double&) const {
  return kNothingLoaded;
}
// Without a laid-out picture a replayed event does nothing and leaves ierr unwritten.
void GridViewer::setViewerSettingsD(enumViewerEvent&, qint16&, double&, double&, double&,
                                    double&, double&, double&, double&, qint32&) {}
void GridViewer::setViewerSettings(enumViewerEvent&, qint16&, float&, float&, float&, float&,
                                   float&, float&, float&, qint32&) {}

}  // namespace qelgrid::viewer
