// The viewer's picture and its three picture-sized off-screen buffers: the view (the
// stretched grid image on white), the overlay (the view plus the overlay graphics) and the
// blank that wipes the view before each drawing. The picture changes only by one copy of
// a whole buffer, or by overlay shapes drawn straight onto it while it is the target.
#pragma once

#include "qelgrid/viewer/display/view_geometry.h"

#include <QImage>

#include <cstdint>
#include <functional>

class QPainter;

namespace qelgrid::viewer {

// Draws a cursor shape with the not-XOR pen (no antialiasing), so that drawing the same
// shape again restores the pixels it covered.
void draw_cursor_shape(QImage& target, const std::function<void(QPainter&)>& shape);

class ViewBuffers {
 public:
  // What the picture shows.
  QImage& picture() { return picture_; }
  const QImage& picture() const { return picture_; }
  // Null until created.
  const QImage& view() const { return view_; }
  const QImage& blank() const { return blank_; }
  const QImage& overlay() const { return overlay_; }
  // Where overlay shapes are drawn: the overlay buffer after reset_overlay(), the picture
  // after a full overlay redraw or a release.
  QImage& drawing_surface() { return overlay_target_ ? overlay_ : picture_; }
  bool drawing_on_picture() const { return !overlay_target_; }
  // Counts the times the picture was replaced by a whole buffer (or cleared): shapes drawn
  // straight onto it live only as long as its generation.
  int64_t picture_generation() const { return picture_generation_; }
  void use_picture_as_surface() { overlay_target_ = false; }
  // Set while the whole overlay is drawn, and left set after it: single overlay drawings
  // then start no deferred repaint.
  bool repaint_suppressed = false;

  // The picture becomes width x height pixels of white (the picture is cleared).
  void clear_picture(int width, int height);
  // Draws plan's cells of image (one pixel per cell, the north row at the top) into the
  // view buffer on white, creating the view and blank buffers at the picture's size when
  // there are none, and copies the view onto the picture.
  void draw_view(const QImage& image, int32_t image_rows, const ViewDrawPlan& plan, int width,
                 int height);
  // Creates the overlay buffer when there is none, copies the view onto it and makes it
  // the drawing target.
  void reset_overlay(int width, int height);
  // One whole-buffer copy of the overlay onto the picture (nothing without an overlay).
  void copy_overlay_to_picture();
  // Frees the three buffers; the picture becomes the drawing target.
  void release();

 private:
  QImage picture_;
  QImage view_;
  QImage blank_;
  QImage overlay_;
  bool overlay_target_ = false;
  int64_t picture_generation_ = 0;
};

}  // namespace qelgrid::viewer
