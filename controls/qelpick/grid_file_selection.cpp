#include "qelpick/grid_file_selection.h"

#include "desktop/file_requests.h"
#include "paths/path_names.h"
#include "qelpick/grid_file_types.h"

namespace qel {

namespace {

constexpr int kLeastHeight = 370;
constexpr int kLeastWidth = 5000;
// From the frame's right edge to the left of each widget at its side.
constexpr int kClearFromRight = 855;
constexpr int kTieFromRight = 1125;
constexpr int kSelectFromRight = 1535;
// The file box ends this far before the left of "...".
constexpr int kFileBoxGap = 960;

}  // namespace

std::optional<SelectorLayout> resized_layout(SelectorLayout layout, int width, int height) {
  if (height < kLeastHeight || width < kLeastWidth) return std::nullopt;
  layout.frame.width = width - 25;
  const int right = layout.frame.left + layout.frame.width;
  layout.clear_button.left = right - kClearFromRight;
  layout.tie_box.left = right - kTieFromRight;
  layout.select_button.left = right - kSelectFromRight;
  layout.file_box.width = layout.select_button.left - kFileBoxGap;
  return layout;
}

std::string GridFileSelection::shown_name() const {
  return kestrine::paths::file_name_of_path(file_name_);
}

std::optional<std::string> GridFileSelection::choose() {
  // The dialog starts on the first entry whichever one the user took last time.
  const auto request = kestrine::desktop::open_dialog_request(file_name_, grid_file_filter(),
                                                              kDialogTitle, false, 1);
  const auto chosen = kestrine::desktop::current_file_dialogs().run(request);
  if (!chosen || chosen->empty() || chosen->front().empty()) return std::nullopt;
  file_name_ = chosen->front();
  return file_name_;
}

std::optional<std::string> GridFileSelection::drop(const std::vector<std::string>& paths) {
  auto taken = first_grid_file(paths);
  if (taken) file_name_ = *taken;
  return taken;
}

std::optional<bool> GridFileSelection::tie_box_changed(bool visible, bool checked) {
  if (!visible || checked == tie_to_master_) return std::nullopt;
  tie_to_master_ = checked;
  return checked;
}

void GridFileSelection::read_properties(const QVariantMap& bag) {
  show_tie_option_ = bag.value(kShowKey, true).toBool();
  tie_to_master_ = bag.value(kTieKey, true).toBool();
}

QVariantMap GridFileSelection::write_properties() const {
  QVariantMap bag;
  if (!show_tie_option_) bag.insert(kShowKey, false);
  if (!tie_to_master_) bag.insert(kTieKey, false);
  return bag;
}

}  // namespace qel
