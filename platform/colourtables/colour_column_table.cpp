// Column tables: headed tables (255 full scale), simple tables of fractions and lookup
// tables (65535 full scale), with RGB, CMY, HSV, KCMY and zone columns.
#include "base/text.h"
#include "colourtables/colour_table_readers.h"
#include "prompt/prompt.h"
#include "qelmath_calls/colour_palette.h"
#include "text/locale_numbers.h"
#include "text/section_text.h"
#include "text/text_fields.h"
#include "text/text_line_reader.h"
#include "text/text_tokens.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kestrine::colourtables {

namespace {

using kestrine::base::ascii_upper;
using kestrine::base::trim_white;
using kestrine::qelmath::RgbFraction;
using kestrine::text::at_end_of_text;
using kestrine::text::read_trimmed_line;

enum class ColourColumnModel { Rgb, Cmy, Hsv, Kcmy, ZoneCmy, ZoneKcmy };

struct Columns {
  ColourColumnModel model;
  int32_t count;  // numeric colour columns of a data line, after any zone value
};

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// What a header (or the first data line) says of the columns; none when it cannot be a
// colour table. Zone columns are recognised in headers only.
std::optional<Columns> columns_of(const std::vector<std::string>& fields, int32_t n, bool header,
                                  bool lookup) {
  if (n == 3) {
    if (fields[0] == "HUE") return Columns{ColourColumnModel::Hsv, 3};
    if (starts_with(fields[0], "CY")) return Columns{ColourColumnModel::Cmy, 3};
    return Columns{ColourColumnModel::Rgb, 3};
  }
  if (header && n >= 4 && starts_with(fields[0], "ZO"))
    return Columns{n == 5 ? ColourColumnModel::ZoneKcmy : ColourColumnModel::ZoneCmy, n - 1};
  if (n == 4) return Columns{lookup ? ColourColumnModel::Rgb : ColourColumnModel::Kcmy, 4};
  return std::nullopt;
}

// A data line's line after trimming, "#" comments and upper-casing.
std::string prepared(const std::string& raw) {
  std::string_view line = trim_white(raw);
  line = line.substr(0, line.find('#'));
  return ascii_upper(trim_white(line));
}

struct ColumnReader {
  ColumnTableKind kind;
  ColourTable& table;
  float full_scale = 255.0f;
  float largest = 0.0f;
  Columns columns{ColourColumnModel::Rgb, 0};
  bool known = false;  // the columns are set by a header or the first data line

  bool take(const std::optional<Columns>& found) {
    if (found) columns = *found, known = true;
    return found.has_value();
  }

  bool fail(const std::string& message) {
    if (!message.empty()) kestrine::prompt::message_box(message);
    table.count = 0;
    return false;
  }

  bool header(const std::string& line) {
    std::vector<std::string> fields;
    const std::string inner(trim_white(std::string_view(line).substr(1, line.size() - 2)));
    const int32_t n = split_colour_fields(inner, fields);
    return take(columns_of(fields, n, true, kind == ColumnTableKind::Lookup))
               ? true
               : fail(not_a_colour_table);
  }

  // Sets the columns from the first data line; false when the file cannot be a table.
  // A line that does not start with a number is a header of names and is skipped.
  bool decide(const std::string& line, bool& skip) {
    std::vector<std::string> fields;
    const int32_t n = split_colour_fields(line, fields);
    const bool numeric = n > 0 && kestrine::text::is_numeric(fields[0]);
    skip = !numeric;
    const bool found = take(columns_of(fields, n, false, kind == ColumnTableKind::Lookup));
    return found || !numeric ? true : fail(not_a_colour_table);
  }

  bool data(std::string line) {
    const bool zone =
        columns.model == ColourColumnModel::ZoneCmy || columns.model == ColourColumnModel::ZoneKcmy;
    if (zone) kestrine::text::next_token(line);
    int32_t n = columns.count;
    std::vector<std::string> fields;
    kestrine::text::split_fields(n, line, "", fields);
    // At most five colour columns (zone + KCMY has four after its zone value).
    std::array<float, colour_line_fields> c{};
    size_t used = 0;
    for (const std::string& f : fields) {
      const auto v = kestrine::text::locale_number(f);
      if (!v || *v < 0 || *v > full_scale)
        return fail("The colour definitions are not valid on line " +
                    std::to_string(table.count + 1));
      largest = std::max(largest, static_cast<float>(*v));
      c[used++] = static_cast<float>(*v / full_scale);
    }
    store(c, used);
    return true;
  }

  void store(const std::array<float, colour_line_fields>& c, size_t used) {
    const int32_t row = table.count++;
    switch (columns.model) {
      case ColourColumnModel::Rgb: {
        // Four columns in a lookup table: the first is the entry's index.
        const size_t first = used == 4 ? 1 : 0;
        table.set(row, c[first], c[first + 1], c[first + 2]);
        break;
      }
      case ColourColumnModel::Cmy:
      case ColourColumnModel::ZoneCmy:
        table.set(row, 1 - c[0], 1 - c[1], 1 - c[2]);
        break;
      case ColourColumnModel::Kcmy:
      case ColourColumnModel::ZoneKcmy:
        table.set(row, (1 - c[1]) * (1 - c[0]), (1 - c[2]) * (1 - c[0]), (1 - c[3]) * (1 - c[0]));
        break;
      case ColourColumnModel::Hsv: {
        const RgbFraction rgb = kestrine::qelmath::hsv_colour(c[0], c[1], c[2]);
        table.set(row, rgb.r, rgb.g, rgb.b);
        break;
      }
    }
  }

  bool prepare(std::istream& in) {
    if (kind == ColumnTableKind::Lookup) {
      full_scale = 65535.0f;
      while (!at_end_of_text(in))
        if (starts_with(ascii_upper(read_trimmed_line(in)), "LUT")) return true;
      return fail("");
    }
    if (kind == ColumnTableKind::Simple) full_scale = largest = 1.0f;
    return true;
  }

  bool read(std::istream& in) {
    table.count = 0;
    if (!prepare(in)) return false;
    while (!at_end_of_text(in) && table.count < colour_table_rows) {
      const std::string line = prepared(kestrine::text::read_text_line(in));
      if (kind == ColumnTableKind::Lookup && starts_with(line, "}")) break;
      if (line.empty() || line.front() == '!') continue;
      if (line.front() == '{') {
        if (!header(line)) return false;
        continue;
      }
      if (!known) {
        bool skip = false;
        if (!decide(line, skip)) return false;
        if (skip) continue;
      }
      if (!data(line)) return false;
    }
    if (table.count <= 1) return false;
    // A table written as fractions of 1 keeps its fractions.
    if (kind != ColumnTableKind::Lookup && largest == 1.0f)
      for (float& v : table.values) v *= full_scale;
    return true;
  }
};

}  // namespace

int32_t split_colour_fields(std::string line, std::vector<std::string>& fields) {
  int32_t n = 0;
  kestrine::text::split_fields(n, line, "", fields);
  if (n > colour_line_fields) {
    kestrine::prompt::message_box("A line of the colour table holds more than " +
                                  std::to_string(colour_line_fields) + " fields");
    n = colour_line_fields;
    fields.resize(static_cast<size_t>(n));
  }
  return n;
}

bool read_column_table(std::istream& in, ColumnTableKind kind, ColourTable& table) {
  ColumnReader reader{kind, table};
  return reader.read(in);
}

}  // namespace kestrine::colourtables
