#include "mainwin/import_menu/lookup_table_load.h"

#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "export/inversion_locations_table.h"
#include "util/numbers/entry_number.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"

#include "base/numbers.h"
#include "base/text.h"
#include "dao/dao.h"
#include "dao/transaction.h"
#include "desktop/file_dialogs.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;
using kestrine::prompt::message_box;

constexpr std::array<const char*, 4> kStationColumns = {"C1", "C2", "P1", "P2"};
constexpr std::array<const char*, 12> kCoordinateColumns = {
    "C1X", "C1Y", "C1Z", "C2X", "C2Y", "C2Z", "P1X", "P1Y", "P1Z", "P2X", "P2Y", "P2Z"};

// The record as a read statement takes one item: up to the first comma, or the text
// between enclosing quotes.
std::string record_item(std::string_view line) {
  const std::string t(kestrine::base::trim_white(line));
  if (!t.empty() && t.front() == '"') {
    const size_t close = t.find('"', 1);
    return t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return t.substr(0, t.find(','));
}

double number_field(const std::string& field) {
  const std::optional<double> v = util::entry_number(field);
  if (!v) throw std::runtime_error("\"" + field + "\" is not a number");
  return *v;
}

double two_decimals(double v) { return kestrine::base::round_half_even(v * 100.0) / 100.0; }

struct LookupRecord {
  std::array<std::string, 4> labels;  // TxLine, RxLine, Tx2Line, Rx2Line
  Value downhole_type;                // Null when the file has none
  std::array<double, 4> stations{};
  std::array<double, 12> coordinates{};
};

LookupRecord parse_record(const std::vector<std::string>& f, const LookupLayout& layout) {
  LookupRecord r;
  size_t k = 0;
  r.labels[0] = std::string(kestrine::base::trim_white(f[k++]));
  r.labels[1] = std::string(kestrine::base::trim_white(f[k++]));
  if (layout.second_labels) {
    r.labels[2] = std::string(kestrine::base::trim_white(f[k++]));
    r.labels[3] = std::string(kestrine::base::trim_white(f[k++]));
  } else {
    r.labels[2] = r.labels[0];
    r.labels[3] = r.labels[1];
  }
  if (layout.downhole_type) {
    const double type = number_field(f[k++]);
    r.downhole_type = Value(kestrine::base::round_half_even_to_int32(type));
  }
  for (double& s : r.stations) s = number_field(f[k++]);
  for (size_t c = 0; c < r.coordinates.size(); ++c) {
    if (!layout.elevations && c % 3 == 2) continue;  // no Z in the file: 0
    r.coordinates[c] = number_field(f[k++]);
  }
  return r;
}

bool already_stored(kestrine::dao::Database& db, const std::string& table, const LookupRecord& r,
                    const LookupLayout& layout) {
  std::string where = "TxLine = ? AND RxLine = ?";
  std::vector<Value> values = {Value(r.labels[0]), Value(r.labels[1])};
  if (layout.second_labels) {
    where += " AND Tx2Line = ? AND Rx2Line = ?";
    values.emplace_back(r.labels[2]);
    values.emplace_back(r.labels[3]);
  }
  for (size_t s = 0; s < kStationColumns.size(); ++s) {
    where += std::string(" AND ") + kStationColumns[s] + " = ?";
    values.emplace_back(two_decimals(r.stations[s]));
  }
  auto rs =
      db::open_kept(db, "SELECT ID FROM " + db::bracketed_name(table) + " WHERE " + where, values);
  return !rs.IsEOF();
}

void add_record(kestrine::dao::Database& db, const std::string& table, const LookupRecord& r,
                const LookupLayout& layout) {
  std::string names = "TxLine, RxLine, Tx2Line, Rx2Line";
  std::vector<Value> values(r.labels.begin(), r.labels.end());
  if (layout.downhole_type) {
    names += ", DownholeDataType";
    values.push_back(r.downhole_type);
  }
  for (size_t s = 0; s < kStationColumns.size(); ++s) {
    names += std::string(", ") + kStationColumns[s];
    values.emplace_back(r.stations[s]);
  }
  for (size_t c = 0; c < kCoordinateColumns.size(); ++c) {
    names += std::string(", ") + kCoordinateColumns[c];
    values.emplace_back(r.coordinates[c]);
  }
  std::string marks;
  for (size_t v = 0; v < values.size(); ++v) marks += v == 0 ? "?" : ", ?";
  db::execute_kept(
      db, "INSERT INTO " + db::bracketed_name(table) + " (" + names + ") VALUES (" + marks + ")",
      values);
}

// Keeps the stored rows and gives them the columns a newer file may fill.
void add_missing_columns(kestrine::dao::Database& db, const std::string& table) {
  const std::string t = db::bracketed_name(table);
  const struct {
    const char* column;
    const char* type;
    const char* fill;
  } columns[] = {{"Tx2Line", "TEXT(32)", "TxLine"},
                 {"Rx2Line", "TEXT(32)", "RxLine"},
                 {"DownholeDataType", "LONG", "0"}};
  for (const auto& c : columns) {
    if (db::has_column(db, table, c.column)) continue;
    db::execute_kept(db, "ALTER TABLE " + t + " ADD COLUMN " + c.column + " " + c.type);
    db::execute_kept(db, "UPDATE " + t + " SET " + c.column + " = " + c.fill);
  }
}

}  // namespace

int32_t LookupLayout::field_count() const {
  return 2 + (second_labels ? 2 : 0) + (downhole_type ? 1 : 0) + 4 + (elevations ? 12 : 8);
}

std::optional<LookupLayout> lookup_layout(std::string_view header) {
  if (header.find("TxLine      RxLine") == std::string_view::npos) return std::nullopt;
  LookupLayout layout;
  layout.second_labels = header.find("Tx2Line     Rx2Line") != std::string_view::npos;
  layout.downhole_type = header.find("DownholeDataType") != std::string_view::npos;
  layout.elevations = header.find("c1z") != std::string_view::npos;
  return layout;
}

bool load_lookup_file(const std::string& path, const std::string& table, int32_t& added) {
  added = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("The file " + path + " cannot be opened");
  const std::optional<LookupLayout> layout = lookup_layout(util::read_text_line(in));
  if (!layout) return false;
  kestrine::dao::Database& db = db::survey_database().database;
  kestrine::dao::Transaction transaction(db);
  int32_t line_number = 1;
  while (in.peek() != std::char_traits<char>::eof()) {
    const std::string line = util::read_text_line(in);
    ++line_number;
    try {
      std::string item = record_item(line);
      int32_t count = 0;
      std::vector<std::string> fields;
      util::split_fields(count, item, ",", fields);
      if (count < layout->field_count()) continue;
      const LookupRecord record = parse_record(fields, *layout);
      if (already_stored(db, table, record, *layout)) continue;
      add_record(db, table, record, *layout);
      ++added;
    } catch (const std::exception& e) {
      throw std::runtime_error(path + ", line " + std::to_string(line_number) + ": " + e.what());
    }
  }
  if (in.bad()) throw std::runtime_error("The file " + path + " could not be read");
  transaction.commit();
  return true;
}

void load_lookup_table(int32_t Index) {
  if (Index != 9 && Index != 10) return;
  db::close_current_reading_dataset();
  std::string path;
  int32_t status = 1;
  kestrine::desktop::show_open_file_dialog(path,
                                           "3D station lookup table (*.dat)|*.dat|All Files|*.*",
                                           "3D Station Lookup files", 0, status);
  path = std::string(kestrine::base::trim_white(path));
  if (status != 0 || path.empty()) {
    message_box("No data file was selected");
    return;
  }
  const std::string table = Index == 9 ? "UBC3D Locations Table" : "RESINV3D Locations Table";
  kestrine::dao::Database& db = db::survey_database().database;
  int32_t added = 0;
  bool loaded = false;
  try {
    if (db::has_table(db, table)) {
      const Answer answer = message_box(
          "There is already an electrode location lookup table defined. Do you want to merge the "
          "locations with the existing data?",
          {}, kestrine::prompt::Buttons::YesNoCancel);
      if (answer == Answer::Cancel) return;
      if (answer == Answer::Yes)
        add_missing_columns(db, table);
      else
        output::create_inversion_locations_table(table);
    } else {
      output::create_inversion_locations_table(table);
    }
    loaded = load_lookup_file(path, table, added);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("The lookup data could not be loaded: ", e);
    return;
  }
  message_box(loaded ? "The lookup data has been loaded"
                     : "The specified file does not have the correct format");
}

}  // namespace orvex::mainwin
