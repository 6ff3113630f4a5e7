#include "import/locations/location_import_dialog.h"

#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_list.h"
#include "import/import_state.h"
#include "import/locations/location_gdb_lines.h"
#include "import/locations/location_import_settings.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"
#include "util/runtime/file_dialogs.h"

#include "base/numbers.h"
#include "base/text.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <fstream>

namespace orvex::import {

namespace {

constexpr const char* kNoFile = "The specified data file does not exist";
constexpr const char* kNotAvailable = "N/A";
// The preview shows at least every row of the first line; a line longer than this is cut
// with a note row, so that a database of one huge line cannot build a table of tens of
// megabytes.
constexpr int32_t kPreviewRowsShown = 128;
constexpr std::size_t kPreviewTableCharacters = 62000;
constexpr int32_t kPreviewRowsCap = 4096;
constexpr std::size_t kPreviewTableCap = 512000;

int32_t whole(double v) { return kestrine::base::round_half_even_to_int32(v); }

}  // namespace

std::string& LocationImportDialog::column_box(int32_t target) {
  switch (target) {
    case kPickLine:
      return line_box;
    case kPickStation:
      return station_box;
    case kPickMapX:
      return map_x_boxes[0];
    case kPickMapY:
      return map_y_boxes[0];
    default:
      return zpos_boxes[0];
  }
}

int32_t& LocationImportDialog::column_of(int32_t target) {
  switch (target) {
    case kPickLine:
      return line_column;
    case kPickStation:
      return station_column;
    case kPickMapX:
      return map_x_column;
    case kPickMapY:
      return map_y_column;
    default:
      return elevation_column;
  }
}

void LocationImportDialog::load() {
  // A form that loads starts from its designed texts and defaults.
  const int64_t seen = changes;
  *this = LocationImportDialog{};
  changes = seen;
  line_column = 1;
  station_column = 2;
  map_x_column = 3;
  map_y_column = 4;
  elevation_column = 5;
  import_style = kStyleLineStation;
  fix_display();
  listing_text.clear();
  grid_visible = false;
  dbmaint::location_state().stored_location_count = 0;
  dbmaint::station_list().added_count = 0;
  restore_location_settings(*this);
  ++changes;
}

void LocationImportDialog::choose_file() {
  location_file_name = data_locations_box;
  std::string path = location_file_name;
  int32_t status = 1;
  util::show_open_file_dialog(path, kFileFilter, "Enter Name of Location Data File", 0, status);
  if (status != 0) return;
  location_file_name = path;
  data_locations_box = path;
  ++changes;
  load_text_file();
}

void LocationImportDialog::select_style(int32_t style) {
  import_style = style == kStylePositionsOnly ? kStylePositionsOnly : kStyleLineStation;
  fix_display();
  load_text_file();
}

void LocationImportDialog::load_text_file() {
  if (location_file_name.empty()) return;
  if (kestrine::paths::file_exists(location_file_name).empty()) {
    kestrine::prompt::message_box(kNoFile);
    return;
  }
  picker_visible = false;
  names.clear();
  if (kestrine::base::equal_ignoring_ascii_case(kestrine::paths::file_extension(location_file_name),
                                                "GDB"))
    preview_gdb();
  else
    preview_text_file();
  load_names();
  fix_display();
  ++changes;
}

void LocationImportDialog::preview_text_file() {
  grid_visible = false;
  source_is_gdb = 0;
  name_line = 0;
  if (const auto n = util::entry_number(name_line_box)) name_line = whole(*n);
  preview_lines.clear();
  std::ifstream in(location_file_name, std::ios::binary);
  if (!in) return;
  const bool by_lf = util::detect_line_ends(in) != 0;
  std::string text;
  while (text.size() < kPreviewCharacters && in.peek() != std::char_traits<char>::eof()) {
    const std::string line = by_lf ? util::read_text_line(in) : util::read_line_unless_eof(in);
    if (!in && !in.eof()) break;
    text += line + "\r\n";
    if (preview_lines.size() < kPreviewLines) preview_lines.push_back(line);
  }
  listing_text = text;
  if (name_line > 0) decode_names();
}

void LocationImportDialog::preview_gdb() {
  grid_visible = true;
  source_is_gdb = 1;
  grid_table.clear();
  grid_columns = grid_rows = 0;
  util::ImportFieldList& fields = import_state().import_field_list;
  LocationGdbLines gdb(location_file_name, fields);
  if (gdb.opening() == LocationGdbLines::Opening::no_session) return;
  if (gdb.opening() == LocationGdbLines::Opening::failed) {
    kestrine::prompt::message_box("The database could not be opened");
    return;
  }
  std::string table;
  names.emplace_back(kNotAvailable);
  for (const util::ImportField& f : fields.fields) {
    table += "\t" + f.name;
    names.push_back(f.name);
  }
  table += "\r";
  grid_columns = fields.count() + 1;
  try {
    gdb.prepare_channels();
    int32_t row_number = 0;
    const int32_t lines = gdb.line_count();
    for (int32_t item = 0; item < lines; ++item) {
      const std::string name = gdb.read_line(item);
      const int32_t rows = gdb.row_count();
      for (int32_t r = 1; r <= rows; ++r) {
        if (row_number >= kPreviewRowsCap || table.size() > kPreviewTableCap) {
          table += "\u2026\t" + name + "\r";
          ++row_number;
          break;
        }
        std::string row = std::to_string(row_number + 1) + "\t" + name;
        for (const std::string& field : gdb.row_fields(r)) row += "\t" + field;
        table += row + "\r";
        ++row_number;
      }
      if (table.size() > kPreviewTableCharacters || row_number >= kPreviewRowsShown) break;
    }
    grid_rows = row_number + 1;
  } catch (const std::exception&) {
    // Any other failure ends the preview without a message; what was read stays shown.
    grid_rows = static_cast<int32_t>(std::count(table.begin(), table.end(), '\r'));
  }
  grid_table = table;
}

void LocationImportDialog::decode_names() {
  if (name_line <= 0) return;
  // A names line past the kept lines has nothing to read: the list stays empty, so typed
  // column numbers keep working.
  if (static_cast<std::size_t>(name_line) > preview_lines.size()) return;
  names.emplace_back(kNotAvailable);
  std::string rest = preview_lines[static_cast<std::size_t>(name_line) - 1];
  const std::size_t start = rest.find_first_not_of("/#;,");
  rest.erase(0, start == std::string::npos ? rest.size() : start);
  while (!kestrine::base::trim_white(rest).empty()) names.push_back(util::next_token(rest));
}

void LocationImportDialog::load_names() {
  for (int32_t target : {kPickLine, kPickStation, kPickMapX, kPickMapY, kPickElevation}) {
    int32_t& column = column_of(target);
    std::string& box = column_box(target);
    if (names.empty()) {
      box = column >= 1 ? std::to_string(column) : std::string();
    } else if (column >= 1 && static_cast<std::size_t>(column) < names.size()) {
      box = names[static_cast<std::size_t>(column)];
    } else {
      box.clear();
      column = 0;
    }
  }
  ++changes;
}

void LocationImportDialog::fix_display() {
  LocationImportLayout& l = layout;
  const int32_t overlap = LocationImportLayout::kFrameOverlap;
  if (source_is_gdb != 0) {
    l.format_visible = false;
    l.line_definition_top = l.format_top;
  } else {
    l.format_visible = true;
    l.line_definition_top = l.format_top + LocationImportLayout::kFormatHeight - overlap;
  }
  if (import_style == kStylePositionsOnly) {
    l.line_definition_visible = false;
    l.map_coords_top = l.line_definition_top;
    l.topography_check_visible = true;
  } else {
    l.line_definition_visible = true;
    l.map_coords_top =
        l.line_definition_top + LocationImportLayout::kLineDefinitionHeight - overlap;
    l.topography_check_visible = false;
  }
  l.preview_top = l.map_coords_top + LocationImportLayout::kMapCoordsHeight;
  l.preview_height = LocationImportLayout::kPreviewBottom - l.preview_top;
  ++changes;
}

std::string LocationImportDialog::display_location_line() const {
  std::string text;
  if (import_style == kStyleLineStation) {
    text += util::pad_left(line_label, 9);
    text += util::pad_left(util::format_pattern(station_value, "0"), 9);
    text += util::pad_left(util::format_pattern(point_local_x, "0"), 9);
    text += util::pad_left(util::format_pattern(point_local_y, "0"), 9);
  }
  if (map_x_column > 0) {
    text += util::pad_left(util::format_pattern(point_map_x, "0.0"), 11);
    text += util::pad_left(util::format_pattern(point_map_y, "0.0"), 11);
  }
  if (elevation_column > 0) {
    text += location_is_set(point_elevation)
                ? util::pad_left(util::format_pattern(point_elevation, "0.00"), 11)
                : std::string("          *");
  }
  return text;
}

void LocationImportDialog::click_column_box(int32_t target) {
  if (names.empty()) return;
  name_picker_busy = true;
  const int32_t column = column_of(target);
  if (column >= 1 && static_cast<std::size_t>(column) < names.size()) {
    picker_position = column;
  } else {
    picker_position = 0;
    column_of(target) = 0;
  }
  // The form moves the picker to its preselection now; that change must not count as a
  // choice.
  choose_name(picker_position);
  name_picker_busy = false;
  picker_visible = true;
  picker_target = target;
  ++changes;
}

void LocationImportDialog::choose_name(int32_t position) {
  if (name_picker_busy) return;
  if (picker_target == 0 || position < 0 || static_cast<std::size_t>(position) >= names.size())
    return;
  picker_visible = false;
  picker_position = position;
  column_of(picker_target) = position;
  column_box(picker_target) =
      position == 0 ? std::string() : names[static_cast<std::size_t>(position)];
  ++changes;
}

void LocationImportDialog::type_column(int32_t target, const std::string& text) {
  // With names known the box shows a name, chosen through the picker only.
  if (!names.empty() || name_picker_busy) return;
  column_box(target) = text;
  int32_t& column = column_of(target);
  if (kestrine::base::trim_blanks(text).empty()) {
    column = 0;
  } else if (const auto n = util::entry_number(text)) {
    column = *n > 0 ? whole(*n) : 0;
  }
}

void LocationImportDialog::change_name_line(const std::string& text) {
  name_line_box = text;
  if (source_is_gdb != 0) return;
  if (kestrine::base::trim_blanks(text).empty()) {
    name_line = 0;
  } else if (const auto n = util::entry_number(text)) {
    name_line = whole(*n);
  } else {
    return;
  }
  names.clear();
  if (name_line > 0) decode_names();
  load_names();
}

}  // namespace orvex::import
