// What the grid file selector holds and decides, without widgets: the chosen file, the
// stored copies of the tie option and its visibility, the property bag, and where the
// widgets stand after a resize.
#pragma once

#include "desktop/desktop.h"

#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

namespace qel {

using kestrine::desktop::TwipsRect;

// The widgets' places in twips; everything but the frame is inside the frame.
struct SelectorLayout {
  TwipsRect frame{0, 0, 7275, 405};
  TwipsRect label{120, 120, 960, 210};
  TwipsRect file_box{930, 60, 4770, 285};
  TwipsRect select_button{5730, 60, 330, 310};
  TwipsRect tie_box{6150, 90, 225, 255};
  TwipsRect clear_button{6420, 60, 780, 310};
  bool operator==(const SelectorLayout&) const = default;
};

// The layout for a control of this size; nothing (the last layout stays) when the
// control is lower than 370 or narrower than 5000 twips.
std::optional<SelectorLayout> resized_layout(SelectorLayout current, int width, int height);

class GridFileSelection {
 public:
  static constexpr int kDesignWidth = 7290;
  static constexpr int kDesignHeight = 440;
  static constexpr const char* kDialogTitle = "Select Image File";
  static constexpr const char* kShowKey = "ShowTieToMasterGrid";
  static constexpr const char* kTieKey = "TieToMasterGrid";

  const std::string& file_name() const { return file_name_; }
  // The name the file box shows: the path without its folder.
  std::string shown_name() const;
  void set_file_name(std::string path) { file_name_ = std::move(path); }

  // The open dialog on the supported formats, starting at the current file. The
  // chosen path (now the current file), or nothing when the user cancelled.
  std::optional<std::string> choose();
  // The first dropped file of a supported format (now the current file), or nothing.
  std::optional<std::string> drop(const std::vector<std::string>& paths);
  void clear() { file_name_.clear(); }

  // The tie check box changed to `checked`: the value to report when the box is
  // visible and the value differs from the stored copy, which then takes it.
  std::optional<bool> tie_box_changed(bool visible, bool checked);
  bool tie_to_master() const { return tie_to_master_; }
  void set_tie_to_master(bool on) { tie_to_master_ = on; }
  bool show_tie_option() const { return show_tie_option_; }
  void set_show_tie_option(bool on) { show_tie_option_ = on; }

  // Both keys default to true; writing leaves out a value equal to its default.
  void read_properties(const QVariantMap& bag);
  QVariantMap write_properties() const;

 private:
  std::string file_name_;
  // The stored copies start as the check box does (visible and checked), so a fresh
  // control saves what it shows and the first change of the box is reported.
  bool tie_to_master_ = true;
  bool show_tie_option_ = true;
};

}  // namespace qel
