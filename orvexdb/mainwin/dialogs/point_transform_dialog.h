// The window that edits one point transform, "Define Coordinate Transform": a parameter
// page (origins, scales, clockwise rotation) and a two-point page (two original points
// and their images), both with the elevation shift and scale; reset, invert, and load
// and save as a transform file. The record comes in through
// geometry_state().dialog_transform and goes back there only through Done
// (transform_dialog_cancelled 0). This class holds the boxes as texts and the commands;
// the form only shows them.
#pragma once

#include "geometry/transforms/point_transform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvex::mainwin {

// The boxes of both pages. Page 0 holds rotation .. elevation_scale_0, page 1 the rest.
enum class TransformBox {
  rotation,
  x_origin,
  y_origin,
  x_scale,
  y_scale,
  x_offset,
  y_offset,
  elevation_shift_0,
  elevation_scale_0,
  original_x1,
  original_y1,
  new_x1,
  new_y1,
  original_x2,
  original_y2,
  new_x2,
  new_y2,
  elevation_shift_1,
  elevation_scale_1,
};
inline constexpr int transform_box_count = 19;

// A window size in twips.
struct TwipsSize {
  double width = 0;
  double height = 0;
  bool operator==(const TwipsSize&) const = default;
};

// The smallest size the window takes, in twips.
inline constexpr TwipsSize point_transform_min_size{6280, 7080};

class PointTransformDialog {
 public:
  // Opening: the cancel flag, the remembered folder from the settings (made current),
  // the working copy from dialog_transform, and the boxes of the page last used.
  PointTransformDialog();
  PointTransformDialog(const PointTransformDialog&) = delete;
  PointTransformDialog& operator=(const PointTransformDialog&) = delete;

  // The size to give the window at opening (from the stored size), when any.
  std::optional<TwipsSize> opening_size() const { return opening_size_; }
  // Whether the controls are rescaled for a window of this size.
  static bool resizes_controls(TwipsSize size);

  std::string& box(TransformBox b) { return boxes_[static_cast<size_t>(b)]; }
  const std::string& box(TransformBox b) const { return boxes_[static_cast<size_t>(b)]; }
  // The page the tab control shows.
  int32_t selected_page() const { return selected_page_; }
  const geometry::PointTransform& working_copy() const { return working_; }
  const std::string& remembered_folder() const { return remembered_folder_; }

  // Shows the working copy on the page named by transform_dialog_tab.
  void load_transform_parameters();
  // Validates the boxes of the page named by transform_dialog_tab and stores them in
  // the working copy: 0 stored, -1 refused (its message shown).
  void unload_transform_parameters(int32_t& status);

  // The user selected a page on the tab control. A refused page stays selected.
  void select_page(int32_t page);

  // Returns true when the window closes.
  bool done();
  void cancel();
  void invert();
  void reset();
  void load_file();
  void save_file();

  // The window closes, however it is closed, at this size.
  void close(TwipsSize size);

 private:
  // The tab control's own change: `previous` is the page it showed before.
  void page_changed(int32_t previous);
  void set_page(int32_t page);
  bool unload_page_0();
  bool unload_page_1();
  void show_number(TransformBox b, double value, const char* pattern);
  double number(TransformBox b) const;

  std::array<std::string, transform_box_count> boxes_{};
  geometry::PointTransform working_;
  int32_t selected_page_ = 0;
  std::string opening_folder_;
  std::string remembered_folder_;
  std::optional<TwipsSize> opening_size_;
  bool closed_ = false;
};

}  // namespace orvex::mainwin
