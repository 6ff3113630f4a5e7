// The user colour table's members for hosts: a colour-table file read into it, a table
// handed in or out, and the file behind it.
#include "qelgrid/viewer/grid_viewer.h"

#include "colourtables/colour_table_file.h"
#include "prompt/prompt.h"

#include <exception>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kFailed = -1;
constexpr const char* kCopyFailed = "An error occurred while copying the colour table : ";

}  // namespace

QString GridViewer::ColourMapFile() const {
  return QString::fromStdString(histogram_.colour_map_file);
}

void GridViewer::setColourMapFile(const QString& value) {
  const std::string path = value.toStdString();
  int32_t status = kFailed;
  kestrine::colourtables::read_colour_table_file(path, histogram_.user_colour_table, status);
  if (status == 0 && histogram_.user_colour_table.count >= 1) histogram_.colour_map_file = path;
}

void GridViewer::DefineColourMap(int32_t& ncol, HostSingleTable& tableValues, int32_t& ierr) {
  ierr = kFailed;
  if (ncol < 2 || ncol > kestrine::qelmath::colour_table_rows) return;
  kestrine::qelmath::ColourTable& table = histogram_.user_colour_table;
  table.count = 0;
  try {
    for (int32_t i = 1; i <= ncol; ++i)
      table.set(i - 1, tableValues(i, 1), tableValues(i, 2), tableValues(i, 3));
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(kCopyFailed + std::string(e.what()));
    return;
  }
  table.count = ncol;
  reset_viewer_panels();
  bool reload = false;
  ierr = LoadGrid(reload);
}

void GridViewer::GetColourMap(int32_t& ncol, HostSingleTable& tableValues, int32_t& ierr) {
  ierr = kFailed;
  ncol = 0;
  const kestrine::qelmath::ColourTable& table = histogram_.user_colour_table;
  if (table.count < 1) return;
  try {
    for (int32_t i = 1; i <= table.count; ++i)
      for (int component = 1; component <= 3; ++component)
        tableValues(i, component) = table.at(i - 1, component - 1);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(kCopyFailed + std::string(e.what()));
    return;
  }
  ncol = table.count;
  ierr = 0;
}

}  // namespace qelgrid::viewer
