#include "modelling/mt2d/occam_file.h"

#include <cmath>

#include "gridio/text/text_helpers.h"
#include "modelling/free_form_reading.h"
#include "base/text.h"

namespace qel::mt2d {

using modelling::ReadStatus;

namespace {
constexpr size_t kLabelWidth = 18;
constexpr size_t kValueWidth = 80;
constexpr size_t kMaxWordLength = 40;
}  // namespace

OccamFile::OccamFile(const std::filesystem::path& path, int32_t open_status, int32_t end_status,
                     int32_t error_status)
    : end_status_(end_status), error_status_(error_status) {
  unit_ = modelling::open_text_input(path);
  if (unit_ < 0) fail(open_status);
}

OccamFile::~OccamFile() { close(); }

void OccamFile::close() {
  if (unit_ >= 0) modelling::close_text_unit(unit_);
  unit_ = -1;
}

void OccamFile::check(ReadStatus status) const {
  if (status == ReadStatus::EndOfFile) fail(end_status_);
  if (status == ReadStatus::Error) fail(error_status_);
}

std::string OccamFile::next_line() {
  if (unit_ < 0) fail(error_status_);
  std::string text;
  check(modelling::read_text_line(unit_, text));
  return text;
}

std::string OccamFile::line(size_t width) {
  std::string text = next_line();
  text.resize(width, ' ');
  return text;
}

std::string OccamFile::labelled_value() {
  const std::string text = next_line();
  std::string value = text.size() > kLabelWidth ? text.substr(kLabelWidth, kValueWidth) : "";
  value.resize(kValueWidth, ' ');
  return value;
}

template <typename T>
void OccamFile::read_values(std::span<T> values) {
  if (unit_ < 0) fail(error_status_);
  check(modelling::read_free_form(modelling::unit_lines(unit_), values));
}

void OccamFile::read(std::span<int32_t> values) { read_values(values); }
void OccamFile::read(std::span<float> values) { read_values(values); }

std::vector<std::string> OccamFile::read_fields(size_t count) {
  if (unit_ < 0) fail(error_status_);
  std::vector<std::string> fields;
  check(modelling::read_free_form_fields(modelling::unit_lines(unit_), count, fields));
  return fields;
}

int32_t OccamFile::to_int(std::string_view field) const {
  int32_t v = 0;
  if (!parse_integer(field, v)) fail(error_status_);
  return v;
}

float OccamFile::to_real(std::string_view field) const {
  float v = 0;
  if (!parse_real(field, v)) fail(error_status_);
  return v;
}

float parse_real_field(std::string_view field, OccamFile& file) {
  size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) {
    file.close();
    return 0;
  }
  if (field[i] == ',') return 0;
  const size_t end = field.find_first_of(" ,", i);
  const std::string_view word = field.substr(
      i, std::min(end == std::string_view::npos ? field.size() - i : end - i, kMaxWordLength));
  float v = 0;
  if (!parse_real(word, v)) {
    file.close();
    return 0;
  }
  return v;
}

int32_t parse_int_field(std::string_view field, OccamFile& file) {
  const double v = parse_real_field(field, file);
  if (std::fabs(v) >= 2.0e9) {
    file.close();
    return 0;
  }
  return static_cast<int32_t>(v < 0 ? v - 0.001 : v + 0.001);
}

bool names_no_file(std::string_view value) {
  const std::string_view head = value.substr(0, 4);
  return head == "none" || head == "NONE";
}

std::filesystem::path file_name(std::string_view value) {
  return std::filesystem::path(std::string(kestrine::base::trim_blanks(value)));
}

}  // namespace qel::mt2d
