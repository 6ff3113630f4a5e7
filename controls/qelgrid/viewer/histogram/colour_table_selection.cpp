#include "qelgrid/viewer/histogram/colour_table_selection.h"

#include "colourtables/colour_table_file.h"
#include "debuglog/ignore_failure.h"
#include "desktop/file_dialogs.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "qelgrid/viewer/viewer_wide_settings.h"
#include "text/text_basics.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kFailed = -1;

int component_byte(float fraction) {
  return std::clamp(kestrine::qelmath::palette_byte(fraction), 0, 255);
}

// The proposal of the open dialog.
std::string proposed_table_path(const std::string& current_file, const std::string& start_folder) {
  const std::string folder = kestrine::text::trim(start_folder);
  if (folder.empty()) return current_file.empty() ? "*.*" : current_file;
  const std::string name =
      current_file.empty() ? "*.*" : kestrine::paths::file_name_of_path(current_file);
  return folder.back() == '/' || folder.back() == '\\' ? folder + name : folder + "/" + name;
}

// The picked table is collected in the user's colour-table folder once. The pick does not
// depend on it: a failed copy is only noted.
void collect_colour_table(const std::string& file) {
  kestrine::debuglog::ignore_failure("the colour table is used where it lies, not collected", [&] {
    const std::string& folder = viewer_wide_settings().colour_table_folder;
    if (folder.empty()) throw std::runtime_error("there is no colour-table folder");
    const std::string name = kestrine::paths::file_name_of_path(file);
    if (name.empty()) throw std::runtime_error("the colour table " + file + " names no file");
    const std::filesystem::path target = std::filesystem::path(folder) / name;
    if (!kestrine::paths::file_exists(target.string()).empty()) return;
    std::filesystem::copy_file(file, target);
  });
}

}  // namespace

void draw_colour_bar(const std::string& path, const kestrine::qelmath::ColourTable& table,
                     ColourBar& bar) {
  const QSize size = bar.size.isValid() && !bar.size.isEmpty() ? bar.size : QSize(1, 1);
  bar.image = QImage(size, QImage::Format_RGB32);
  bar.image.fill(Qt::white);
  bar.tool_tip = QStringLiteral("Colour table: ") +
                 QString::fromStdString(kestrine::paths::file_name_of_path(path));
  const int32_t count = std::min(table.count, kestrine::qelmath::colour_table_rows);
  if (count < 1) return;
  QPainter painter(&bar.image);
  const auto w = static_cast<float>(size.width());
  const auto h = static_cast<float>(size.height());
  float x = 0;
  for (int32_t i = 0; i < count; ++i) {
    const QColor colour(component_byte(table.at(i, 0)), component_byte(table.at(i, 1)),
                        component_byte(table.at(i, 2)));
    const float x2 = x + w / static_cast<float>(count);
    painter.fillRect(QRectF(QPointF(x, 0), QPointF(x2, h)), colour);
    x = x2;
  }
}

void select_colour_table_file(int32_t use_given_name, const std::string& given_name,
                              std::string& current_file, const std::string& start_folder,
                              kestrine::qelmath::ColourTable& table, ColourBar& colour_bar,
                              int32_t& status) {
  const kestrine::paths::KeptFolder kept;
  status = kFailed;
  try {
    std::string file = given_name;
    if (use_given_name == 0) {
      file = proposed_table_path(current_file, start_folder);
      int32_t dialog = 1;
      kestrine::desktop::show_open_file_dialog(file, colour_table_dialog_filter,
                                               colour_table_dialog_title, 0, dialog);
      if (dialog != 0) return;
    }
    status = 0;
    kestrine::colourtables::read_colour_table_file(file, table, status);
    if (status == 0) current_file = file;
    // A failed read with no earlier file leaves nothing to collect or name.
    if (current_file.empty()) {
      status = kFailed;
    } else {
      collect_colour_table(current_file);
    }
    draw_colour_bar(current_file, table, colour_bar);
  } catch (const std::exception& e) {
    status = kFailed;
    kestrine::debuglog::note_ignored_failure("the colour table was not chosen", e.what());
  }
}

}  // namespace qelgrid::viewer
