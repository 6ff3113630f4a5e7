// The grid viewer control: shows a grid file of any format the numerical library reads,
// or a georeferenced raster image, as a colour picture, with a host's overlay graphics,
// a profile along a drawn line, a histogram and colour map, and panels over the picture.
// GridViewer is the control's face: its properties, methods and events are the public
// interface in the order hosts know it, and its members hand each call to the section
// that keeps what the call works on. What every section shares (the grid on display, the
// display window and scale, the status bar's texts, the busy flags) is GridViewerState
// (viewer_state.h); the stored properties are ViewerProperties (viewer_properties.h).
// Each section owns its state in one object, and defines its members in its own folder:
//   display/    DisplaySection: the off-screen buffers and rendered image, sun shading,
//               the loaded grid's details texts, the layout size and the layout and
//               repaint delays (loading, raster images, drawing the view)
//   cursor/     CursorState: the cursor mode and position, the rubber band, the drag and
//               line being drawn, the overview pan (cursor modes, read-out, zoom, pan,
//               measure and profile line, the display window's members)
//   profile/    ProfileSection: the profile line in grid units and pixels, its samples,
//               its graph and a colour image's strip
//   histogram/  HistogramSection: the value counts and cumulative table, the histogram
//               file, the colour sources and the user colour table (the built-in
//               tables' members stay with the face, in grid_viewer_members.cpp)
//   overlay/    OverlaySection: the display list of the host's graphics and the selection
//   panels/     PanelSection: the panels' controls, the popup menu, the projection
//               dialogs, the colour bar and the sun values the details panel opened with
// Save Grid, its formats and writers are in controls/qelgrid/export/.
#pragma once

#include "qelgrid/export/save_grid_command.h"
#include "qelgrid/viewer/cursor/cursor_state.h"
#include "qelgrid/viewer/display/display_section.h"
#include "qelgrid/viewer/display/grid_library_calls.h"
#include "qelgrid/viewer/display/view_buffers.h"
#include "qelgrid/viewer/histogram/colour_table_selection.h"
#include "qelgrid/viewer/histogram/histogram_model.h"
#include "qelgrid/viewer/histogram/histogram_section.h"
#include "qelgrid/viewer/host_table.h"
#include "qelgrid/viewer/one_shot_delay.h"
#include "qelgrid/viewer/overlay/overlay_section.h"
#include "qelgrid/viewer/panels/panel_section.h"
#include "qelgrid/viewer/panels/popup_menu.h"
#include "qelgrid/viewer/panels/viewer_panels.h"
#include "qelgrid/viewer/profile/profile_section.h"
#include "qelgrid/viewer/viewer_properties.h"
#include "qelgrid/viewer/viewer_state.h"
#include "qelgrid/viewer/viewer_types.h"
#include "qelplot/host_array.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QDragEnterEvent;
class QLabel;
class QMenu;
class QDropEvent;
class QFrame;
class QProgressBar;
class QStatusBar;
class QToolBar;

namespace qel {
class Grapher;
}

namespace qelgrid::viewer {

struct OverlayDrawContext;
struct ProfileLineHit;

// A host's one-dimensional arrays, with their own bounds.
using HostDoubleArray = qel::HostArray1D<double>;
using HostSingleArray = qel::HostArray1D<float>;

class GridViewer : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString gridfile READ gridfile WRITE setGridfile)
  Q_PROPERTY(qint32 OLEDragMode READ OLEDragMode WRITE setOLEDragMode)
  Q_PROPERTY(qint32 MarkerSize READ MarkerSize WRITE setMarkerSize)
  Q_PROPERTY(QString DxfFile READ DxfFile WRITE setDxfFile)
  Q_PROPERTY(QString ShapeFile READ ShapeFile WRITE setShapeFile)
  Q_PROPERTY(bool HistogramEqualise READ HistogramEqualise WRITE setHistogramEqualise)
  Q_PROPERTY(bool InvertColour READ InvertColour WRITE setInvertColour)
  Q_PROPERTY(bool SunIlluminated READ SunIlluminated WRITE setSunIlluminated)
  Q_PROPERTY(QFont FONT READ FONT WRITE setFONT)
  Q_PROPERTY(qint32 DrawWidth READ DrawWidth WRITE setDrawWidth)
  Q_PROPERTY(qint32 MaxCells READ MaxCells WRITE setMaxCells)
  Q_PROPERTY(qelgrid::viewer::ImageColourStyles ColourMap READ ColourMap WRITE setColourMap)
  Q_PROPERTY(QString ColourMapFile READ ColourMapFile WRITE setColourMapFile)
  Q_PROPERTY(bool DoUpdates READ DoUpdates WRITE setDoUpdates)

 public:
  // The control's own name, as its debug file names it.
  static constexpr const char* control_name = "Qelgrid";

  explicit GridViewer(QWidget* parent = nullptr);
  // Clears everything (the work files included) and saves the viewer-wide settings.
  ~GridViewer() override;

  // ---- The public interface, in the hosts' order ----
  void ClearCoordDisplayTransform();
  void ClearDXF();
  void ClearGrid();
  void ClearAll();
  void DefineElevationTable(int32_t& ncol, HostSingleTable& tableValues);
  void DefineGreyTable(int32_t& ncol, HostSingleTable& tableValues);
  void DefineRainbowTable(int32_t& ncol, HostSingleTable& tableValues);
  void DefineSeismicTable(int32_t& ncol, HostSingleTable& tableValues);
  void GetGridValues(int32_t& nx, std::vector<float>& xvec, std::vector<float>& yvec,
                     std::vector<float>& ZVec, int32_t& ierr);
  void GetGridValueD(int32_t& nx, std::vector<double>& xvec, std::vector<double>& yvec,
                     std::vector<float>& ZVec, int32_t& ierr);
  void SaveHistogram();
  void set_picture_layout_using_grid_limits(std::vector<double>& newGridLimits);
  Q_INVOKABLE qint32 LoadDXF();
  void DefineHistogramFile(QString& HistFile, int32_t& ierr);
  Q_INVOKABLE qint32 LoadShape();
  QString gridfile() const;
  void setGridfile(const QString& value);
  qint32 OLEDragMode() const;
  void setOLEDragMode(qint32 value);
  qint32 LoadGraphicDC(QString& sFileName);
  // 0 when the picture was rendered and shown, else a negative status.
  virtual qint32 LoadGrid(bool& doReload);
  void log_debug_message(int32_t& iact, QString& msgstr);
  qint32 MarkerSize() const;
  void setMarkerSize(qint32 value);
  void MoveGraphicsItem(int32_t& nItem, int32_t& nIndex, float& xNews, float& yNews);
  void MoveGraphicsItemD(int32_t& nItem, int32_t& nIndex, double& xNew, double& yNew);
  void ReadHistogram(int32_t& ierr);
  Q_INVOKABLE void Refresh();
  void DefineColourMap(int32_t& ncol, HostSingleTable& tableValues, int32_t& ierr);
  void SetDisplayLimits(float& xmin, float& xmax, float& ymin, float& ymax, float* dx = nullptr,
                        float* dy = nullptr);
  void SetDisplayLimitsD(double& xmin, double& xmax, double& ymin, double& ymax,
                         double* dx = nullptr, double* dy = nullptr);
  bool SelectPoint(int32_t& nItem, int32_t& nIndex) const;
  void setSelectPoint(int32_t& nItem, int32_t& nIndex, bool value);
  void SetPlotSteps(float& datamin, float& datamax, int32_t& nlmax, float& zstep, float& zmin,
                    float& zmax);
  Q_INVOKABLE void DeleteGraphics();
  Q_INVOKABLE void ClearShape();
  void DeleteGraphicsItem(int32_t& nItem);
  void draw_box(double& xp, double& yp, int32_t& bWid);
  qint32 DrawLine(float& x1s, float& y1s, float& x2s, float& y2s, int32_t& lineColour,
                  int32_t& lineWidth, int32_t& canSelect);
  qint32 DrawLineD(double& x1, double& y1, double& x2, double& y2, int32_t& lineColour,
                   int32_t& lineWidth, int32_t& canSelect);
  qint32 DrawMarker(float& xs, float& ys, int32_t& marker_ind, int32_t& lineColour,
                    int32_t& canSelect);
  qint32 DrawMarkerD(double& X, double& Y, int32_t& marker_ind, int32_t& lineColour,
                     int32_t& canSelect);
  // The poly members read the host's arrays at indices 1 to np; arrays that do not hold
  // them are refused (result 0) before anything is stored or painted.
  qint32 DrawPolyMarker(int32_t& np, HostSingleArray& xdpls, HostSingleArray& ydpls,
                        int32_t& lineColour, int32_t& marker_ind, int32_t& canSelect);
  qint32 DrawPolyMarkerD(int32_t& np, HostDoubleArray& xdpl, HostDoubleArray& ydpl,
                         int32_t& lineColour, int32_t& marker_ind, int32_t& canSelect);
  qint32 DrawPolygon(int32_t& np, HostSingleArray& xdpls, HostSingleArray& ydpls,
                     int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                     int32_t& canSelect);
  qint32 DrawPolygonD(int32_t& np, HostDoubleArray& xdpl, HostDoubleArray& ydpl,
                      int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                      int32_t& canSelect);
  qint32 DrawPolyLine(int32_t& np, HostSingleArray& xdpls, HostSingleArray& ydpls,
                      int32_t& lineColour, int32_t& lineWidth, int32_t& canSelect);
  qint32 DrawPolyLineD(int32_t& np, HostDoubleArray& xdpl, HostDoubleArray& ydpl,
                       int32_t& lineColour, int32_t& lineWidth, int32_t& canSelect);
  qint32 DrawRectangle(float& xdp1s, float& ydp1s, float& xdp2s, float& ydp2s,
                       int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                       int32_t& canSelect);
  qint32 DrawRectangleD(double& xdp1, double& ydp1, double& xdp2, double& ydp2,
                        int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                        int32_t& canSelect);
  qint32 DrawText(float& xs, float& ys, float& text_angle, float& text_size, int32_t& text_colour,
                  QString& chstr, int32_t& canSelect);
  qint32 DrawTextD(double& X, double& Y, float& text_angle, float& text_size, int32_t& text_colour,
                   QString& chstr, int32_t& canSelect);
  void GetGridLimits(float& xmin, float& xmax, float& dx, int32_t& nx, float& ymin, float& ymax,
                     float& dy, int32_t& ny, float& zmin, float& zmax, float& znull, int32_t& ierr);
  void GetGridLimitsD(double& xmin, double& xmax, double& dx, int32_t& nx, double& ymin,
                      double& ymax, double& dy, int32_t& ny, float& zmin, float& zmax, float& znull,
                      int32_t& ierr);
  void GetHistogram(float& grmin, float& grmax, HostLongArray& cumHist, int32_t& ierr);
  void GetHistogramFile(QString& HistFile, int32_t& ierr);
  void GetShapeLimits(float& xmin, float& xmax, float& ymin, float& ymax, int32_t& ierr);
  void GetShapeLimitsD(double& xmin, double& xmax, double& ymin, double& ymax, int32_t& ierr);
  void GetColourMap(int32_t& ncol, HostSingleTable& tableValues, int32_t& ierr);
  void GetDXFLimits(float& xmin, float& xmax, float& ymin, float& ymax, int32_t& ierr);
  QString DxfFile() const;
  void setDxfFile(const QString& value);
  QString ShapeFile() const;
  void setShapeFile(const QString& value);
  void TransformCoordPoint(int32_t& iDir, float& xval, float& yval);
  void TransformCoordPointD(int32_t& iDir, double& xval, double& yval);
  bool HistogramEqualise() const;
  void setHistogramEqualise(bool value);
  bool InvertColour() const;
  bool SunIlluminated() const;
  void setInvertColour(bool value);
  void setSunIlluminated(bool value);
  QFont FONT();
  void setFONT(const QFont& value);
  qint32 DrawWidth() const;
  void setDrawWidth(qint32 value);
  qint32 MaxCells() const;
  void setMaxCells(qint32 value);
  ImageColourStyles ColourMap() const;
  void setColourMap(ImageColourStyles value);
  void setColourMapFile(const QString& value);
  QString ColourMapFile() const;
  void DefineHistogram(float& grmin, float& grmax, HostLongArray& cumHist, int32_t& ierr);
  Q_INVOKABLE void DefineOutputGridFileName(const QString& fname);
  qint32 ImageLimits(float& xmin, float& xmax, float& ymin, float& ymax) const;
  qint32 ImageLimitsD(double& xmin, double& xmax, double& ymin, double& ymax) const;
  void setImageLimits(float& xmin, float& xmax, float& ymin, float& ymax, qint32& ierr);
  void setImageLimitsD(double& xmin, double& xmax, double& ymin, double& ymax, qint32& ierr);
  bool DoUpdates() const;
  void setDoUpdates(bool value);
  void DefineCoordDisplayTransform(float& x1s, float& y1s, float& s1s, float& t1s, float& x2s,
                                   float& y2s, float& s2s, float& t2s, int32_t& ierr);
  void DefineCoordDisplayTransformD(double& x1, double& y1, double& s1, double& t1, double& x2,
                                    double& y2, double& s2, double& t2, int32_t& ierr);
  qint32 ViewerSettings(enumViewerEvent& ViewerEvent, qint16& Button, float& zoomScale, float& xp,
                        float& yp, float& cpxmin, float& cpxmax, float& cpymin,
                        float& cpymax) const;
  qint32 ViewerSettingsD(enumViewerEvent& ViewerEvent, qint16& Button, double& zoomScale,
                         double& xGrid, double& yGrid, double& cpxmin, double& cpxmax,
                         double& cpymin, double& cpymax) const;
  void setViewerSettingsD(enumViewerEvent& ViewerEvent, qint16& Button, double& zoomScale,
                          double& xGrid, double& yGrid, double& cpxmin, double& cpxmax,
                          double& cpymin, double& cpymax, qint32& value);
  void setViewerSettings(enumViewerEvent& ViewerEvent, qint16& Button, float& zoomScale, float& xp,
                         float& yp, float& cpxmin, float& cpxmax, float& cpymin, float& cpymax,
                         qint32& value);

  // ---- The container's property bag ----
  QVariantMap WriteProperties() const;
  PropertyBagEntries WritePropertyEntries() const;
  // Reading loads and draws nothing. False, with the key named in error, when a value
  // cannot be converted.
  bool ReadProperties(const QVariantMap& bag, QString* error = nullptr);

  // ---- For the control's own parts and its tests ----
  // What every section shares, and each section's own object.
  const GridViewerState& state() const { return state_; }
  GridViewerState& state() { return state_; }
  const DisplaySection& display_section() const { return display_; }
  DisplaySection& display_section() { return display_; }
  const CursorState& cursor_section() const { return cursor_; }
  CursorState& cursor_section() { return cursor_; }
  const ProfileSection& profile_section() const { return profile_; }
  ProfileSection& profile_section() { return profile_; }
  const HistogramSection& histogram_section() const { return histogram_; }
  HistogramSection& histogram_section() { return histogram_; }
  const OverlaySection& overlay_section() const { return overlay_; }
  OverlaySection& overlay_section() { return overlay_; }
  const PanelSection& panel_section() const { return panels_; }
  PanelSection& panel_section() { return panels_; }
  const MenuChecks& menu_checks() const { return properties_.menu_checks(); }
  // The toolbar's button press: code 1 "menu", 3 "select" ... 9 "digitise".
  void toolbar_button_click(int32_t code);
  // Presses the select button, hides the panels and the profile, shows the toolbar and
  // lays the viewer out again.
  void reset_viewer_panels();

  // ---- Display: the view of the loaded image through the off-screen buffers (display/) ----
  // Draws the visible cells of the image into the view buffer and onto the picture.
  void draw_view_image();
  // Copies the view buffer into the overlay buffer and makes it the drawing target.
  void reset_overlay_buffer();
  // Draws the view and the overlay graphics, or lays the control out when its size changed.
  void repaint_picture();
  // The double click: back to the whole grid in select mode; nothing while busy or empty.
  void zoom_to_full_view();
  void fit_window_to_picture_aspect();
  // Places every panel for the control's size and draws the view again.
  void layout_viewer();
  // Frees the view, overlay and blank buffers; the picture becomes the drawing target.
  void release_display_buffers();
  const ViewBuffers& buffers() const { return display_.buffers; }
  ViewBuffers& buffers() { return display_.buffers; }
  // The milliseconds the resize and repaint timers count in; tests set their own and
  // call run_due_timers() as their clock advances.
  void set_timer_clock(std::function<int64_t()> clock);
  // Runs the tick of each timer that is due.
  void run_due_timers();
  bool resize_timer_active() const { return display_.resize_delay.active(); }
  bool repaint_timer_active() const { return display_.repaint_delay.active(); }
  // The picture's double click: the full view in select mode, told to the host.
  void picture_double_click();
  // The control's paint event: the picture at an unchanged size, else a layout after
  // Timer_resize.
  void control_paint_requested();
  // The picture's paint event from the window system: a copy of the overlay after
  // Timer_repaint.
  void picture_paint_requested();

  // ---- The display window (cursor/grid_viewer_window.cpp) and dropped files (display/) ----
  // Zooms to `scale` about (x, y); a scale not above 1 becomes 1 (also in the caller's
  // variable) and shows the full view.
  void set_zoom_window(double& scale, double x, double y);
  // One wheel step at picture pixel (x, y): in by 1.1 for a delta not above 0, else out
  // by 0.9 down to 1; nothing without a grid or while an action runs. A replayed step
  // centres the view on the point at the pixel; a step from the mouse that leaves the
  // view zoomed keeps that point at its pixel.
  void zoom_by_wheel_step(bool from_mouse, int32_t delta, int32_t x, int32_t y);
  // Replays one viewer event as a host mirrors another viewer; raises no events.
  void apply_viewer_settings(enumViewerEvent event, qint16 button, double zoom, double x, double y,
                             const DisplayLimits& window, qint32& ierr);
  // The files dropped on the control: the first of a taken extension is loaded.
  void drop_files(const QStringList& files);
  // ---- Save Grid (controls/qelgrid/export/) ----
  // The click of item `index` of the "Save Grid" submenu (mnuSaveGrid).
  void mnuSaveGrid_Click(int16_t index);
  // What the command asks of the panels and dialogs; hosts and tests set them.
  gridexport::SaveGridServices& save_grid_services() { return save_grid_services_; }
  const gridexport::SaveGridState& save_grid_state() const { return save_grid_state_; }
  // ---- The profile along a drawn line (profile/grid_viewer_profile.cpp) ----
  // Ends the line being drawn at picture pixel (x, y): without one the mode becomes select;
  // in digitise mode the segment is drawn; in profile mode the profile is laid out and
  // drawn. `mode` is the cursor mode itself.
  void finish_line_drag(enmCursorMode& mode, int32_t x, int32_t y);
  // The profile line from the drag box, with the message of a failure.
  void setup_profile_line();
  // The graph of the grid's values along the line, or the strip of a colour image.
  void draw_profile();
  // The profile line's vertices into the rubber band and the line in picture pixels.
  void profile_line_to_pixels();
  ProfilePoint profile_pixel_to_grid(double px, double py) const;
  const QImage& profile_picture() const { return profile_.picture; }
  // Panel 1 to 7 of the status bar.
  void set_status_panel(int panel, const std::string& text);
  // The viewer's histogram file of the current range and table, and its reading into them.
  void write_viewer_histogram_file(const std::string& path, int32_t& status);
  void read_viewer_histogram_file(const std::string& path, int32_t& status);
  // ---- The histogram graph and the tables behind it (histogram/grid_viewer_histogram.cpp) ----
  // The range boxes of the histogram panel and the graph of the bins' shares of the cells.
  void display_histogram_graph();
  // The read-out of the cursor over the histogram graph in the status bar.
  void histogram_graph_mouse_move(int32_t inView, double xp, double yp);
  // The bins box changed: the graph again for a number of at least 32.
  void Text_num_bins_Change();
  // Both tables from the work grid over the range kept (GRDCUMHST, 1 per cent clipped); an
  // empty range is chosen from the grid. Tables and range stay as they were on a failure.
  void recompute_histogram_from_grid();
  // Both tables replaced by a synthetic shape; the work grid is not read.
  void apply_synthetic_histogram(HistogramStyle style);
  const ViewerPanels& panels() const { return panels_.widgets; }
  qel::Grapher* histogram_graph() const { return qzgraph_histogram; }

  // ---- The panels over the picture (panels/grid_viewer_panels.cpp,
  // panels/grid_viewer_details_panel.cpp) and the popup menu (panels/popup_menu.*) ----
  // The colour-table strip: a table picked (1 from the colour tables' folder, 0 at the
  // current table), the table cleared, the strip closed.
  void Command_select_colour_table_Click(int16_t index);
  void Command_clear_colour_table_Click();
  void Command_colour_table_Click();
  // The image-details panel: opened (or closed when open), its Done, the projection
  // dialogs, the sun spin buttons (delta -1 down, +1 up).
  void menu_display_image_details_Click();
  void Command_done_details_Click();
  void Command_select_EPSG_code_Click();
  void Command_define_mapinfo_Click();
  void Spin_sun_azimuth_Click(int32_t delta);
  void Spin_sun_illumination_Click(int32_t delta);
  // The histogram panel: opened, Read (0) and Save (1), Reset (0) and Update (1), Done.
  void open_histogram_panel();
  void Command_read_histogram_Click(int16_t index);
  void Command_update_histogram_Click(int16_t index);
  void Command_done_histogram_Click();
  // The popup menu's other items.
  void menu_apply_histogram_Click();
  void menu_sun_illuminated_Click();
  void menu_invert_colour_Click();
  void mnuHistogram_Click(int16_t index);
  void mnuColourMap_Click(int16_t index);
  void menu_copy_image_Click();
  const PopupMenu& popup_menu() const { return panels_.popup; }
  // The menu's checks set from the members they show.
  void sync_menu_checks();
  // The projection dialogs the details panel opens; tests set their own.
  viewer::PanelDialogs& panel_dialogs() { return panels_.dialogs; }
  const ColourBar& colour_bar() const { return panels_.colour_bar; }

  // The numerical library's routines the loading calls; tests may wrap them.
  GridLibraryCalls& grid_calls() { return grid_calls_; }
  const QImage& rendered_image() const { return display_.image; }

  // ---- Cursor modes and the picture's mouse (cursor/grid_viewer_cursor.cpp) ----
  // The picture's handlers: button 1 left, 2 right, 4 middle (for a move the buttons
  // held), shift 1 Shift, 2 Ctrl, 4 Alt, and the pointer's position in pixels. Each hands
  // the event to the cursor modes and tells the host with ViewerEventActionD.
  void picture_mouse_down(qint16 button, qint16 shift, float x, float y);
  void picture_mouse_move(qint16 button, qint16 shift, float x, float y);
  void picture_mouse_up(qint16 button, qint16 shift, float x, float y);

  // ---- The profile views (profile/grid_viewer_profile_views.cpp) ----
  // The mouse over the profile graph at distance xp along the line (yp the value plotted
  // there), and over the strip of a colour image at pixel (x, y): the position in the
  // status bar, and on the map through the picture's own mouse-move handler.
  void profile_graph_mouse_move(qint16 button, qint16 shift, float x, float y, qint32 in_view,
                                double xp, double yp);
  void profile_picture_mouse_move(qint16 button, qint16 shift, float x, float y);

 signals:
  void PointSelected(qint32& nItem, qint32& nIndex);
  // Declared for hosts; never raised.
  void ViewerEventAction(qel::chart::enumViewerEvent ViewerEvent, qint16 CursorButton,
                         float zoomScale, float xp, float yp, float zp, float cpxmin, float cpxmax,
                         float cpymin, float cpymax);
  void ViewerEventActionD(qel::chart::enumViewerEvent ViewerEvent, qint16 CursorButton,
                          double zoomScale, double xp, double yp, float zp, double cpxmin,
                          double cpxmax, double cpymin, double cpymax);
  void GridFileChanged(QString& chFileName);
  // The name of a stored property whose value changed, for the container to save.
  void propertyChanged(const QString& name);

 protected:
  // The steps the cursor modes hand on to: the zoom box, the pan and the overview pan
  // (cursor/grid_viewer_zoom_pan.cpp), and the measure and profile line
  // (cursor/grid_viewer_line_steps.cpp). The menu button's popup menu is in panels/.
  virtual void start_drag(int32_t mode, int32_t button, int32_t x, int32_t y);
  virtual void overview_pan_start(bool from_mouse, int32_t button, int32_t x, int32_t y);
  virtual void drag_move(int32_t button, int32_t x, int32_t y);
  virtual void overview_rectangle_move(int32_t x, int32_t y);
  virtual void zoom_end(int32_t x, int32_t y);
  virtual void pan_end(int32_t x, int32_t y);
  virtual void overview_pan_end(int32_t x, int32_t y);
  virtual void line_mouse_down(int32_t x, int32_t y);
  virtual void line_mouse_move(int32_t button, int32_t x, int32_t y);
  virtual void profile_mouse_up(int32_t x, int32_t y);
  // Moves the system's mouse pointer by (dx, dy) screen pixels: an overview pan started with
  // the user's own button puts it where the former view appears.
  virtual void move_system_pointer(int32_t dx, int32_t dy);
  // The menu button's popup menu, shown beside the button.
  virtual void show_popup_menu();

  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // ---- The face itself (grid_viewer.cpp) ----
  void build_children();
  void reread_header_and_reload();
  // The picture wiped to white at its size.
  void clear_grid_picture();
  QFont ambient_font() const;
  QSize size_in_twips() const;

  // ---- Loading and display (display/) ----
  int32_t render_loaded_grid(bool reload, bool show_colour_table_again);
  int32_t make_work_grid();
  bool prepare_shading_file();
  int32_t render_work_grid();
  // Raster images: the registration into IHDR and DHDR (false, with the message, when
  // there is none), a data image into the work grid, a picture into the bitmap.
  bool identify_raster_image(const std::string& path);
  int32_t convert_raster_into_work_grid();
  int32_t load_raster_picture_into_bitmap();
  void start_timer(OneShotDelay& delay, QTimer* timer);
  void stop_timer(OneShotDelay& delay, QTimer* timer);

  // ---- Cursor modes, zoom and pan (cursor/) ----
  // set_zoom_window without the repaint.
  void place_zoom_window(double& scale, double x, double y);
  void set_cursor_mode(bool from_user, int32_t code);
  void cursor_mouse_down(bool from_mouse, int32_t button, int32_t x, int32_t y);
  void cursor_mouse_move(bool from_mouse, int32_t button, int32_t x, int32_t y);
  void cursor_mouse_up(bool from_mouse, int32_t button, int32_t x, int32_t y);
  // Runs one cursor operation under the busy flag; a failure ends it where it stopped.
  void run_cursor_operation(const std::function<void()>& operation);
  void cursor_from_pixel(int32_t x, int32_t y);
  // The rubber band: kind 0 a cross, 1 a line, 2 a box, from `source` (the rubber band
  // or the profile line) at position index (0 or 2), drawn with the not-XOR pen.
  void draw_rubber_band(int32_t kind, std::array<double, 4> source, int index);
  void erase_rubber_band(int32_t kind, std::array<double, 4> source, int index);
  void move_rubber_band(int32_t x, int32_t y);
  void paint_rubber_band();
  void set_sun_from_click(int32_t x, int32_t y);
  void show_value_under_cursor();
  bool select_nearest_overlay_point(int32_t button, int32_t x, int32_t y);
  void apply_mode_pointer();
  void show_toolbar_button(int32_t code);
  void paint_overview_rectangle();
  // The measure and profile line (cursor/grid_viewer_line_steps.cpp).
  void start_line(int32_t x, int32_t y);
  // The line of the profile on the picture: drawn, or removed where it is still drawn.
  void draw_profile_line_mark();
  void erase_profile_line_mark();
  void show_profile_position(const ProfileLineHit& hit);

  // ---- The profile (profile/) ----
  // Clears the profile and hides its graph and picture.
  void close_profile_view();
  void draw_grid_profile();
  void draw_image_strip();
  void show_profile_view_point(double x, double y);
  void connect_profile_views();

  // ---- Histogram and colour map (histogram/) ----
  // The histogram file proposed for reading or saving.
  std::string proposed_histogram_file() const;

  // ---- Overlay display list (overlay/) ----
  void redraw_overlay_graphics();
  // Paints stored item n again, registering nothing.
  void draw_overlay_item(int32_t n);
  qint32 draw_poly_item(int32_t kind, const std::vector<double>& xs, const std::vector<double>& ys,
                        int32_t lcol, int32_t fcol, int32_t lwid, int32_t mInd, int32_t canSelect);
  OverlayDrawContext overlay_draw_context();
  // After a drawing procedure: the picture shows what was painted straight onto it, and
  // a drawing into the buffer reaches it through Timer_repaint unless a redraw runs.
  void overlay_painted(bool painted);

  // ---- Panels and popup menu (panels/) ----
  // Draws the grid again when one is shown, keeping the strip where it was.
  void rerender_shown_grid();
  void fill_panels_at_start();
  void connect_panels();
  void histogram_panel_changed();

  // What every section shares; then each section's own object.
  GridViewerState state_;
  DisplaySection display_;
  CursorState cursor_;
  ProfileSection profile_;
  HistogramSection histogram_;
  OverlaySection overlay_;
  PanelSection panels_;
  ViewerProperties properties_;
  // A mouse or paint handler of the control is running.
  bool handler_busy_ = false;
  GridLibraryCalls grid_calls_ = library_grid_calls();
  gridexport::SaveGridServices save_grid_services_;
  gridexport::SaveGridState save_grid_state_;

  QToolBar* Toolbar_Fennick = nullptr;
  QWidget* Picture_grid = nullptr;
  QTimer* TimerMouseUp = nullptr;
  QTimer* Timer_repaint = nullptr;
  QTimer* Timer_resize = nullptr;
  QWidget* Picture_profile = nullptr;
  qel::Grapher* Graph_profile = nullptr;
  QFrame* Frame_colour_table = nullptr;
  QFrame* Frame_histogram = nullptr;
  qel::Grapher* qzgraph_histogram = nullptr;
  QFrame* Frame_details = nullptr;
  QFrame* Frame_details_resize = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QStatusBar* StatusBar_coords = nullptr;
};

}  // namespace qelgrid::viewer
