// Painting the overlay items and the selection box on the viewer's drawing surface (the
// overlay buffer or the picture): grid units become picture pixels through the display
// window, segments are clipped to it, whole items outside it are skipped. Each procedure
// says whether it painted, so that the control can ask for the deferred repaint.
#pragma once

#include "qelgrid/viewer/geometry_routines.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <span>

namespace qelgrid::viewer {

struct OverlayDrawContext {
  QImage* surface = nullptr;
  WindowLimits window{};  // the display window
  double units_per_pixel = 0;
  int32_t picture_height = 0;
  // MarkerSize: a marker's half-size in picture pixels, whatever the grid's units.
  int32_t marker_size = 5;
  int32_t draw_width = 1;
  QString font_face;
  // Vertical pixels per inch of the control: text sizes are points.
  double dpi_y = 96;

  // Nothing can be placed before the picture has a scale.
  bool can_paint() const;
  // The nearest pixel (halves to even) of a grid point.
  QPoint pixel(double x, double y) const;
  // A marker's half-size in grid units.
  double marker_half_size() const;
};

// Colours are 24-bit with red in the low byte; a negative border or fill means none.
bool draw_overlay_segment(const OverlayDrawContext& c, double x1, double y1, double x2, double y2,
                          int32_t colour, int32_t width);
// Indices -1 to -26 the letters "A" to "Z", 1 to 7 the symbols; any other nothing. Only a
// marker whose centre lies in the window is painted.
bool draw_marker_symbol(const OverlayDrawContext& c, double x, double y, int32_t index,
                        int32_t colour);
bool draw_poly_markers(const OverlayDrawContext& c, std::span<const double> xs,
                       std::span<const double> ys, int32_t index, int32_t colour);
// A polygon whose bounding box meets the window is painted whole; the outline first,
// then the even-odd fill over it.
bool draw_overlay_polygon(const OverlayDrawContext& c, std::span<const double> xs,
                          std::span<const double> ys, int32_t border, int32_t fill, int32_t width);
bool draw_overlay_rectangle(const OverlayDrawContext& c, double x1, double y1, double x2, double y2,
                            int32_t border, int32_t fill, int32_t width);
// Each run of segments inside the window is one stroke; a segment that re-enters starts a
// new one.
bool draw_overlay_polyline(const OverlayDrawContext& c, std::span<const double> xs,
                           std::span<const double> ys, int32_t colour, int32_t width);
// The baseline starts at the point; angle in degrees counter-clockwise, size in points.
bool draw_overlay_text(const OverlayDrawContext& c, double x, double y, float angle, float size,
                       const QString& text, int32_t colour);
// The square outline 2 x half_width pixels across around a grid point, in black with the
// not-XOR pen, so that drawing it again at the same point removes it.
bool draw_selection_box(const OverlayDrawContext& c, double xp, double yp, int32_t half_width);

}  // namespace qelgrid::viewer
