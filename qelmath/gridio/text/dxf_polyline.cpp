#include "gridio/text/dxf_polyline.h"

#include <cmath>
#include <string>
#include <string_view>

#include "gridio/text/dxf_names.h"
#include "gridio/text/text_helpers.h"
#include "gridio/text/text_lines.h"

namespace qel::gridio {
namespace {

// Code lines are held in 16 characters and value lines in 256, blank-padded, so a bare
// "10" reads as "10 " and compares like a left-aligned code.
constexpr size_t kCodeWidth = 16;
constexpr size_t kValueWidth = 256;

std::string held(std::string line, size_t width) {
  line.resize(width, ' ');
  return line;
}

bool starts(std::string_view line, std::string_view word) { return line.starts_with(word); }

bool is_code(std::string_view code, std::string_view right_aligned) {
  // " 10" or "10 ": the code right- or left-aligned in the first three columns.
  const std::string_view digits = right_aligned.substr(1);
  const std::string left = std::string(digits) + " ";
  return starts(code, right_aligned) || starts(code, left);
}

// The first field of a value line as a number; false when there is none to read.
bool first_real(std::string_view value, double& out) {
  const auto fields = split_fields(value);
  return !fields.empty() && parse_real(fields.front(), out);
}

bool first_integer(std::string_view value, int32_t& out) {
  const auto fields = split_fields(value);
  return !fields.empty() && parse_integer(fields.front(), out);
}

// Reads one code line and one value line; false at the end of the file or on an error.
bool next_pair(TextLines& lines, std::string& code, std::string& value) {
  std::string a, b;
  if (!lines.next(a) || !lines.next(b)) return false;
  code = held(std::move(a), kCodeWidth);
  value = held(std::move(b), kValueWidth);
  return true;
}

}  // namespace

DxfPolyline read_dxf_polyline(const std::filesystem::path& file, double tolerance, bool store) {
  DxfPolyline out;
  TextLines lines;
  // Opened read only: a missing file is a failure, never an empty file made for it.
  if (!lines.open(file)) return out;

  std::string line;
  bool found = false;
  while (!found && lines.next(line)) found = starts(held(line, kValueWidth), dxf::kEntities);
  if (!found) return out;

  std::string code, value;
  found = false;
  while (!found && next_pair(lines, code, value)) {
    if (starts(value, dxf::kVertex)) {
      found = true;
    } else if (starts(code, dxf::kFlagCode)) {
      int32_t flags = 0;
      if (!first_integer(value, flags)) return out;
      if (flags % 2 != 0) out.closed = true;  // once marked closed, it stays closed
    }
  }
  if (!found) return out;

  int32_t n = 0;
  double x = 0.0, y = 0.0;            // the point being read
  double prev_x = 0.0, prev_y = 0.0;  // the point read before it, kept or not
  double first_x = 0.0, first_y = 0.0;
  int32_t points_read = 0;
  while (next_pair(lines, code, value) && !starts(value, dxf::kSeqEnd)) {
    if (is_code(code, dxf::kXCode)) {
      if (!first_real(value, x)) return out;
      ++n;
      if (store) {
        out.x.resize(static_cast<size_t>(n));
        out.x[static_cast<size_t>(n - 1)] = x;
      }
    } else if (is_code(code, dxf::kYCode) && n > 0) {
      if (!first_real(value, y)) return out;
      if (store) {
        out.y.resize(static_cast<size_t>(n));
        out.y[static_cast<size_t>(n - 1)] = y;
      }
      ++points_read;
      if (points_read == 1) {
        first_x = x, first_y = y;
      } else if (std::hypot(x - prev_x, y - prev_y) < tolerance) {
        --n;
      }
      prev_x = x, prev_y = y;
    }
  }
  if (lines.error()) return out;
  if (n < 2) return out;
  if (out.closed && std::hypot(prev_x - first_x, prev_y - first_y) > tolerance) {
    ++n;
    if (store) {
      out.x.resize(static_cast<size_t>(n));
      out.y.resize(static_cast<size_t>(n));
      out.x.back() = first_x;
      out.y.back() = first_y;
    }
  }
  if (store) {
    out.x.resize(static_cast<size_t>(n));
    out.y.resize(static_cast<size_t>(n));
  }
  out.count = n;
  out.status = 0;
  return out;
}

}  // namespace qel::gridio
