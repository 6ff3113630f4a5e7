#include "qelgrid/projections/datum_transforms/datum_transform_file.h"

#include "base/number_format.h"
#include "base/replace_file.h"
#include "base/text.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace qelgrid::projections {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// As the pattern "0.0000": a negative value that rounds to zero keeps no sign.
std::string four_decimals(double value) {
  std::string text = kestrine::base::fixed_text(value, 4);
  return text == "-0.0000" ? "0.0000" : text;
}

// Between double quotes, inner quotes doubled.
std::string quoted_field(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

// The file's reader ends a line at a CR or an LF wherever it stands, quoted or not.
bool line_break_char(char c) { return c == '\r' || c == '\n'; }
bool holds_line_break(std::string_view text) {
  return std::any_of(text.begin(), text.end(), line_break_char);
}

}  // namespace

std::string datum_file_text(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c >= 32 && c <= 126)
      kept += c;
    else if (c == '\t')
      kept += ' ';
  }
  return std::string(kestrine::base::trim_blanks(kept));
}

std::string datum_file_field(std::string_view text) {
  if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
  return quoted_field(text);
}

std::string datum_transform_line(const DatumTransformRecord& r) {
  using kestrine::base::scientific_text;
  std::string name = datum_file_text(r.name);
  if (!name.empty() && name.front() == '*') name.insert(0, 1, '*');
  std::string line = name.starts_with("None") ? quoted_field(name) : datum_file_field(name);
  for (const double v : {r.dx, r.dy, r.dz}) line += "," + four_decimals(v);
  for (const double v : {r.rx, r.ry, r.rz}) line += "," + scientific_text(v, 4);
  line += "," + four_decimals(r.sc);
  line += "," + datum_file_field(datum_file_text(r.description));
  return line;
}

void write_datum_transform_file(std::string_view path) {
  const DatumTransformList& list = datum_transforms();
  if (kestrine::base::trim_blanks(path).empty() || list.count <= 0) return;
  try {
    std::string text = "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description";
    text += kLineEnd;
    std::string left_out;
    for (int32_t i = 1; i <= list.count; ++i) {
      const DatumTransformRecord& record = list.entries.at(static_cast<std::size_t>(i));
      if (holds_line_break(record.name) || holds_line_break(record.description)) {
        std::string name = record.name;
        std::replace_if(name.begin(), name.end(), line_break_char, ' ');
        left_out += (left_out.empty() ? "" : ", ") + datum_file_text(name);
        continue;
      }
      text += datum_transform_line(record);
      text += kLineEnd;
    }
    if (!kestrine::base::replace_file_contents(std::string(path), text))
      throw std::runtime_error(std::string(path) + " could not be written");
    if (!left_out.empty())
      kestrine::prompt::message_box(
          "These datum transforms were not written to " + std::string(path) +
          ", as a line break in their name or description would part their line: " + left_out);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while writing the datum transform file: ") + e.what());
  }
}

}  // namespace qelgrid::projections
