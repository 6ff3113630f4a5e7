#include "qelgrid/projections/datum_transforms/datum_transform_file.h"

#include "qelgrid/projections/datum_transforms/datum_transforms.h"
#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/projections/projection_lists.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "paths/system_folders.h"
#include "prompt/prompt.h"
#include "text/text_line_reader.h"

#include <array>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace qelgrid::projections {

namespace {

namespace fs = std::filesystem;
using kestrine::base::trim_blanks;

enum class DatumFileLayout { unknown, plain, plain_with_description, transform };

DatumFileLayout layout_of(const std::string& header) {
  const std::string upper = kestrine::base::ascii_upper(header);
  const auto holds = [&](std::string_view part) { return upper.find(part) != std::string::npos; };
  if (holds("DX") && holds("DATUM_TRF") && holds("RX")) return DatumFileLayout::transform;
  if (holds("NAME") && holds("DX") && holds("RX"))
    return holds("DESCRIPTION") ? DatumFileLayout::plain_with_description : DatumFileLayout::plain;
  return DatumFileLayout::unknown;
}

// The text of a field as written: between double quotes with inner quotes doubled, or
// plain and trimmed.
std::string unquoted(std::string_view field) {
  field = trim_blanks(field);
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return std::string(field);
  std::string text;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    text += field[i];
    if (field[i] == '"' && field[i + 1] == '"') ++i;
  }
  return text;
}

// Walks one line field by field.
class DatumLineFields {
 public:
  explicit DatumLineFields(std::string_view line) : rest_(trim_blanks(line)) {}

  // The next field, which a comma must end; a quoted field may hold commas.
  std::string next() {
    const std::size_t end = comma_after_field();
    if (end == std::string_view::npos) throw std::runtime_error("a field is missing in " + line());
    const std::string field = unquoted(rest_.substr(0, end));
    rest_ = trim_blanks(rest_.substr(end + 1));
    ended_ = false;
    return field;
  }
  // The next field, or the rest of the line when no comma follows.
  std::string last() {
    const std::size_t end = comma_after_field();
    if (end == std::string_view::npos) {
      const std::string field = unquoted(rest_);
      rest_ = {};
      ended_ = true;
      return field;
    }
    return next();
  }
  // Whether a comma followed the field `last` gave.
  bool ended() const { return ended_; }
  std::string_view rest() const { return rest_; }

 private:
  std::size_t comma_after_field() const {
    std::size_t from = 0;
    if (!rest_.empty() && rest_.front() == '"') {
      // A closing quote is one not doubled.
      for (std::size_t i = 1; i < rest_.size(); ++i) {
        if (rest_[i] != '"') continue;
        if (i + 1 < rest_.size() && rest_[i + 1] == '"') {
          ++i;
          continue;
        }
        from = i;
        break;
      }
    }
    return rest_.find(',', from);
  }
  std::string line() const { return "the line ending \"" + std::string(rest_) + "\""; }

  std::string_view rest_;
  bool ended_ = false;
};

// The file to read: the given one, or one found by the data-file rule; empty for none.
fs::path datum_file_to_read(std::string_view path) {
  const std::string given(trim_blanks(path));
  std::error_code ec;
  if (!given.empty() && fs::is_regular_file(given, ec)) return given;
  if (!given.empty()) {
    const std::string relocated = kestrine::paths::relocate_data_file(given);
    if (!relocated.empty()) return relocated;
  }
  return locate_data_file(projection_user_data_folder(), kDatumTransformsFileName);
}

// The transform of one data line; none when one of its numbers does not read.
std::optional<DatumTransformRecord> transform_of_line(std::string_view line,
                                                      DatumFileLayout layout) {
  DatumLineFields fields(line);
  std::string name = fields.next();
  if (!name.empty() && name.front() == '*') name.erase(0, 1);
  name = datum_file_text(name);
  std::string description;
  if (layout == DatumFileLayout::transform)
    for (int k = 0; k < 5; ++k) {
      std::string field = fields.next();
      if (k == 2) description = std::move(field);
    }
  std::array<std::string, 7> texts;
  for (std::size_t k = 0; k < 6; ++k) texts[k] = fields.next();
  texts[6] = fields.last();
  if (layout == DatumFileLayout::plain_with_description && !fields.ended())
    description = unquoted(fields.rest());
  std::array<double, 7> v{};
  for (std::size_t k = 0; k < v.size(); ++k) {
    const auto number = kestrine::base::read_plain_number(texts[k]);
    if (!number) return std::nullopt;
    v[k] = *number;
  }
  description = datum_file_text(description);
  if (description.empty()) description = name;
  DatumTransformRecord record;
  define_datum_transform(record, name, description, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  return record;
}

bool is_data_line(const std::string& line) {
  return !line.empty() && line.compare(0, 4, "None") != 0;
}

}  // namespace

void read_datum_file(std::string_view path, int32_t& status) {
  status = -1;
  try {
    const fs::path file = datum_file_to_read(path);
    if (file.empty()) {
      // The built-in transforms go where this user can write, never to a system folder.
      const fs::path folder = projection_user_data_folder();
      std::error_code ec;
      if (!folder.empty()) fs::create_directories(folder, ec);
      datum_transforms().file = folder.empty()
                                    ? std::string()
                                    : data_file_to_write(folder, kDatumTransformsFileName).string();
      create_default_datum_transforms();
      return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + " cannot be opened");
    const DatumFileLayout layout = layout_of(kestrine::text::read_text_line(in));
    if (layout == DatumFileLayout::unknown) return;
    std::vector<std::string> lines;
    while (in.good() && in.peek() != std::char_traits<char>::eof()) {
      std::string line = kestrine::text::read_text_line(in);
      if (is_data_line(line)) lines.push_back(std::move(line));
    }
    if (in.bad()) throw std::runtime_error(file.string() + " could not be read");
    if (lines.empty()) return;
    std::vector<std::string> unreadable;
    for (const std::string& line : lines) {
      const auto record = transform_of_line(line, layout);
      if (!record) {
        unreadable.push_back(line);
        continue;
      }
      int32_t position = 0;
      add_datum_transform(*record, position);
    }
    // A damaged line is not turned into a zero transform.
    if (!unreadable.empty()) {
      std::string message = "These lines of " + file.string() +
                            " hold a value that is not a number and were not read:";
      for (const std::string& line : unreadable) message += "\n" + line;
      kestrine::prompt::message_box(message);
    }
    status = 0;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while reading the datum definitions: ") + e.what());
    status = -1;
  }
}

}  // namespace qelgrid::projections
