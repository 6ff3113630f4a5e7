#include "point_transforms/transform_files.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/replace_file.h"
#include "base/replacing_file.h"
#include "desktop/file_dialogs.h"
#include "paths/kept_folder.h"
#include "point_transforms/transform_parameters.h"
#include "prompt/prompt.h"
#include "text/text_fields.h"
#include "text/text_line_reader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <vector>

namespace kestrine::transforms {

namespace {

constexpr const char* dialog_title = "Specify the name of Coordinate transformation file";
constexpr const char* dialog_filter = "Coordinate Files (*.crd)|*.crd|All files (*.*)|*.*";

double finite_number(const std::string& text) {
  const double v = kestrine::base::leading_number(text);
  return std::isfinite(v) ? v : 0.0;
}

struct PointPair {
  double grid_x = 0, grid_y = 0, map_x = 0, map_y = 0;
  bool four_fields = false;
};

std::vector<std::string> fields_of(std::string line) {
  int32_t count = 0;
  std::vector<std::string> fields;
  kestrine::text::split_fields(count, line, ",", fields);
  fields.resize(static_cast<size_t>(count));
  return fields;
}

// One point line: four numbers, or a label and four numbers (missing ones read as 0).
// Nothing when the file has ended.
std::optional<PointPair> read_point_line(std::istream& in) {
  if (in.peek() == std::char_traits<char>::eof()) return std::nullopt;
  const auto fields = fields_of(kestrine::text::read_text_line(in));
  PointPair p;
  p.four_fields = fields.size() == 4;
  const size_t first = p.four_fields ? 0 : 1;
  double* targets[] = {&p.grid_x, &p.grid_y, &p.map_x, &p.map_y};
  for (size_t i = 0; i < 4; ++i)
    if (first + i < fields.size()) *targets[i] = finite_number(fields[first + i]);
  return p;
}

// The next number of the file, parted from the next by a comma, blanks or a line end.
std::optional<double> read_free_number(std::istream& in) {
  auto is_space = [](int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (is_space(in.peek())) in.get();
  if (in.peek() == std::char_traits<char>::eof()) return std::nullopt;
  std::string token;
  for (int c = in.peek(); c != std::char_traits<char>::eof() && c != ',' && !is_space(c);
       c = in.peek())
    token.push_back(static_cast<char>(in.get()));
  while (in.peek() == ' ' || in.peek() == '\t') in.get();
  if (in.peek() == ',') in.get();
  return finite_number(token);
}

// After the header line.
void read_two_point_form(std::istream& in, PointTransform& t, int32_t& status) {
  const auto first = read_point_line(in);
  const auto second = first ? read_point_line(in) : std::nullopt;
  if (!second) return;
  double shift = 0;
  double scale = 1;
  if (second->four_fields) {
    const auto s = read_free_number(in);
    const auto k = s ? read_free_number(in) : std::nullopt;
    if (!k) return;
    shift = *s;
    scale = *k;
  }
  if (std::hypot(second->grid_x - first->grid_x, second->grid_y - first->grid_y) < 1) {
    kestrine::prompt::message_box("The start and end grid coordinates cannot be identical");
    return;
  }
  if (std::hypot(second->map_x - first->map_x, second->map_y - first->map_y) < 1) {
    kestrine::prompt::message_box("The start and end map coordinates cannot be identical");
    return;
  }
  calculate_transform_from_points(first->grid_x, first->grid_y, first->map_x, first->map_y,
                                  second->grid_x, second->grid_y, second->map_x, second->map_y,
                                  shift, scale, t, status);
}

}  // namespace

void write_transform_file(const std::string& path, const PointTransform& t, int32_t& status,
                          std::string* why) {
  status = -1;
  std::ostringstream text;
  write_transform_parameters(text, t);
  kestrine::base::ReplacingFile file(path);
  if (file.is_open() && file.write(text.view()) && file.commit()) {
    status = 0;
    return;
  }
  if (why) *why = file.error().message();
}

void write_two_point_transform_file(const std::string& path, const PointTransform& t,
                                    int32_t& status) {
  const auto line = [](std::initializer_list<double> values) {
    std::string text;
    for (const double v : values) {
      if (!text.empty()) text += ' ';
      text += kestrine::base::general_text(v, 15);
    }
    return text + "\r\n";
  };
  const std::string contents = "     Station        Depth      East       North\r\n" +
                               line({t.origin_x, t.origin_y, t.new_origin_x, t.new_origin_y}) +
                               line({t.second_x, t.second_y, t.second_new_x, t.second_new_y}) +
                               line({t.elevation_shift, t.elevation_scale});
  status = kestrine::base::replace_file_contents(path, contents) ? 0 : -1;
}

void read_transform_file(const std::string& path, PointTransform& t, int32_t& status) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    status = -1;
    return;
  }
  const auto first_line = fields_of(kestrine::text::read_text_line(in));
  if (!first_line.empty() && kestrine::base::parse_free_form_real(first_line[0])) {
    in.clear();
    in.seekg(0);
    int32_t lines = 0;
    read_transform_parameters(in, lines, t);
    status = 0;
    return;
  }
  // The record changes only once the whole file has been read and checked.
  PointTransform read = t;
  status = -1;
  read_two_point_form(in, read, status);
  if (status == 0) t = read;
}

void load_transform_file(PointTransform& t, std::string& path, int32_t& status) {
  kestrine::paths::KeptFolder keep_folder;
  path = "*.crd";
  int32_t chosen = 1;
  kestrine::desktop::show_open_file_dialog(path, dialog_filter, dialog_title, 0, chosen);
  if (chosen != 0) {
    status = -1;
    return;
  }
  status = 0;
  read_transform_file(path, t, status);
}

void save_transform_file(const PointTransform& t, std::string& path, int32_t& status,
                         std::string* why) {
  kestrine::paths::KeptFolder keep_folder;
  path = "*.crd";
  int32_t chosen = 1;
  kestrine::desktop::show_save_file_dialog(path, "crd", dialog_filter, dialog_title, chosen);
  if (chosen != 0) {
    status = -1;
    return;
  }
  write_transform_file(path, t, status, why);
}

}  // namespace kestrine::transforms
