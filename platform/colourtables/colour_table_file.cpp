#include "colourtables/colour_table_file.h"

#include "base/text.h"
#include "colourtables/colour_table_readers.h"
#include "errors/error_report.h"
#include "text/locale_numbers.h"
#include "text/section_text.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace kestrine::colourtables {

namespace {

using kestrine::base::ascii_upper;
using kestrine::base::trim_white;
using kestrine::text::first_nonblank_line;

enum class TableKind { Envi, Palette, ColourScale, Lookup, Simple, Headed };

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The first line that says something: blank lines skipped, a leading "!" or "#" dropped.
std::optional<std::string> first_meaningful_line(std::istream& in) {
  while (auto line = first_nonblank_line(in)) {
    if (line->front() == '!' || line->front() == '#')
      *line = std::string(trim_white(std::string_view(*line).substr(1)));
    if (!line->empty()) return line;
  }
  return std::nullopt;
}

bool three_numbers(std::string line) {
  std::vector<std::string> fields;
  const int32_t n = split_colour_fields(std::move(line), fields);
  return n == 3 && std::all_of(fields.begin(), fields.begin() + 3,
                               [](const std::string& f) { return kestrine::text::is_numeric(f); });
}

TableKind kind_of(const std::string& line) {
  if (three_numbers(line)) return TableKind::Simple;
  const std::string upper = ascii_upper(line);
  if (contains(upper, "[INFORMATION]")) return TableKind::Palette;
  if (contains(upper, "[AGSCOLORSCALE]")) return TableKind::ColourScale;
  if (contains(upper, "LOOKUPTABLE") || contains(upper, "GEOIMAGE")) return TableKind::Lookup;
  if (contains(upper, "SIMPLE")) return TableKind::Simple;
  if (upper.front() == '{' && upper.back() == '}') return TableKind::Headed;
  return TableKind::Envi;
}

bool read_table(std::ifstream& in, TableKind kind, ColourTable& table) {
  switch (kind) {
    case TableKind::Palette:
      return read_palette_table(in, table);
    case TableKind::ColourScale:
      return read_colour_scale_table(in, table);
    case TableKind::Lookup:
      return read_column_table(in, ColumnTableKind::Lookup, table);
    case TableKind::Simple:
    case TableKind::Headed:
      // These tables are read again from their first line.
      in.clear();
      in.seekg(0);
      return read_column_table(
          in, kind == TableKind::Simple ? ColumnTableKind::Simple : ColumnTableKind::Headed, table);
    case TableKind::Envi:
      break;
  }
  return false;
}

}  // namespace

void read_colour_table_file(const std::string& path, ColourTable& table, int32_t& status) {
  status = -1;
  table.count = 0;
  if (path.empty()) return;
  bool read = false;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("File not found: " + path);
    const auto line = first_meaningful_line(in);
    if (!line) return;
    const TableKind kind = kind_of(*line);
    if (kind == TableKind::Envi) {
      in.close();
      convert_envi_palette(path);
      return;
    }
    read = read_table(in, kind, table);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("", e);
    read = false;
    table.count = 0;
  }
  // A failed reader leaves no colours, except that a one-colour table keeps its count
  // (the palette builder cannot blend it and uses the scheme's own colours).
  if (read) status = 0;
}

}  // namespace kestrine::colourtables
