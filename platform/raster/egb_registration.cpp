#include "raster/egb_registration.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "errors/error_report.h"
#include "text/text_line_reader.h"
#include "text/text_tokens.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kestrine::raster {

namespace {

using kestrine::base::ascii_upper;

constexpr const char* baseline_header = "Dist,East,North,Z";

struct NotEgb {};  // the file is not an EGB registration: failure without a message

bool holds(const std::string& line, std::string_view upper_word) {
  return ascii_upper(line).find(upper_word) != std::string::npos;
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw NotEgb{};
  std::vector<std::string> lines;
  while (!kestrine::text::at_end_of_text(in)) lines.push_back(kestrine::text::read_text_line(in));
  return lines;
}

struct Point {
  double x, y, z;
};

// The three numbers after the "=" of a registration line.
Point point_of(const std::string& line) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) throw NotEgb{};
  std::string rest(kestrine::base::trim_white(std::string_view(line).substr(eq + 1)));
  double v[3];
  for (double& value : v) {
    const std::string token = kestrine::text::next_token(rest);
    // Registration files are written by other programs: '.' is the point, whatever the
    // user's locale.
    const auto number = kestrine::base::parse_free_form_real(token);
    if (!number) throw std::runtime_error("Type mismatch: \"" + token + "\" is not a number");
    value = *number;
  }
  return {v[0], v[1], v[2]};
}

std::string key_of(const std::string& line) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) throw NotEgb{};
  return line.substr(0, eq);
}

const std::string& line_at(const std::vector<std::string>& lines, size_t i) {
  static const std::string none;
  return i < lines.size() ? lines[i] : none;
}

std::string number_text(double value, int digits) {
  return kestrine::base::general_text(value, digits);
}

void keep_baseline_file(const std::string& path, const std::vector<EgbVertex>& baseline) {
  namespace fs = std::filesystem;
  if (fs::exists(path)) {
    std::ifstream in(path, std::ios::binary);
    if (kestrine::text::read_text_line(in) == baseline_header) return;
    in.close();
    fs::remove(path);
  }
  std::string text = std::string(baseline_header) + "\r\n";
  for (const EgbVertex& v : baseline)
    text += number_text(v.distance, 15) + " " + number_text(v.x, 15) + " " + number_text(v.y, 15) +
            " " + number_text(v.z, 7) + "\r\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    std::error_code ignored;
    fs::remove(path, ignored);
    throw std::runtime_error("The baseline file " + path + " cannot be written");
  }
}

// Drops vertices that repeat their predecessor and measures the distances along the
// line through the rest.
void reduce_to_baseline(EgbRegistration& egb) {
  std::vector<EgbVertex> read = egb.baseline;
  egb.baseline.assign(1, read[0]);
  egb.baseline[0].index = 1;
  egb.baseline[0].distance = 0;
  egb.length = 0;
  for (size_t i = 1; i < read.size(); ++i) {
    const double d = std::hypot(read[i].x - read[i - 1].x, read[i].y - read[i - 1].y);
    egb.length += d;
    if (d > 0) {
      EgbVertex v = read[i];
      v.index = static_cast<int32_t>(i + 1);
      v.distance = egb.length;
      egb.baseline.push_back(v);
    }
  }
  egb.kept = static_cast<int32_t>(egb.baseline.size());
  egb.count = egb.kept;
}

void read_registration(const std::string& path, EgbRegistration& egb) {
  const std::vector<std::string> lines = lines_of(path);
  size_t i = 0;
  while (i < lines.size() && std::string_view(kestrine::base::trim_white(lines[i])).empty()) ++i;
  if (i == lines.size() || !holds(lines[i], "GEOREFERENCEIMAGE")) throw NotEgb{};
  while (i < lines.size() && !holds(lines[i], "REGISTRATION")) ++i;
  if (i == lines.size()) throw NotEgb{};
  const size_t a = i + 1;
  const std::string key = key_of(line_at(lines, a));
  const Point first = point_of(lines[a]);
  egb.x1 = first.x, egb.y1 = first.y, egb.z1 = first.z;
  size_t b = a + 1;
  if (key.find("Vertex") != std::string::npos) {
    egb.baseline.assign(1, EgbVertex{1, first.x, first.y, 0, static_cast<float>(first.z)});
    size_t pos = a + 2, last_vertex = a;
    while (true) {
      if (pos >= lines.size()) throw NotEgb{};
      if (holds(lines[pos], "REGISTRATION")) break;
      if (egb.baseline.size() == egb_vertex_capacity)
        throw std::length_error("The list of vertices is full");
      const Point p = point_of(lines[pos]);
      egb.baseline.push_back(EgbVertex{static_cast<int32_t>(egb.baseline.size() + 1), p.x, p.y, 0,
                                       static_cast<float>(p.z)});
      last_vertex = pos;
      pos += 2;
    }
    egb.count = static_cast<int32_t>(egb.baseline.size());
    b = (egb.count > 1 ? last_vertex : pos) + 1;
  }
  const Point second = point_of(line_at(lines, b));
  egb.x2 = second.x, egb.y2 = second.y, egb.z2 = second.z;
  if (egb.count == 0 && kestrine::base::trim_white(key) == "TopLeft") {
    egb.z2 = point_of(line_at(lines, b + 1)).z;
    egb.count = 2;
    egb.baseline = {EgbVertex{1, egb.x1, egb.y1, 0, static_cast<float>(egb.z1)},
                    EgbVertex{2, egb.x2, egb.y2, 0, static_cast<float>(egb.z2)}};
  }
  egb.length = std::hypot(egb.x2 - egb.x1, egb.y2 - egb.y1);
  if (egb.count > 2) {
    reduce_to_baseline(egb);
    keep_baseline_file(egb_baseline_path(path), egb.baseline);
  }
}

}  // namespace

std::string egb_baseline_path(const std::string& egb_path) {
  return egb_path.substr(0, egb_path.size() - std::min<size_t>(4, egb_path.size())) +
         "_baseline.dat";
}

void read_egb_registration(const std::string& path, EgbRegistration& egb, int32_t& status) {
  status = -1;
  egb = EgbRegistration{};
  try {
    read_registration(path, egb);
    status = 0;
  } catch (const NotEgb&) {
    // Not a registration file: the status tells the caller, no message.
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while reading the egb baseline file: ", e);
  }
}

}  // namespace kestrine::raster
