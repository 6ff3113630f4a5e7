#include "export/ubc3d/mesh/ubc_mesh_file.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "export/output_file.h"
#include "export/output_numbers.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string_view>

namespace orvex::output {

namespace {

constexpr std::string_view kAxisLetters = "xyz";
constexpr std::size_t kWidthLineLimit = 70;

// The next token that is not empty (two separators in a row give an empty one).
std::string next_item(std::string& line) {
  while (!kestrine::base::trim_blanks(line).empty()) {
    std::string token = kestrine::text::trim(util::next_token(line));
    if (!token.empty()) return token;
  }
  return {};
}

std::optional<double> number_of(std::string_view token) {
  return kestrine::base::read_plain_number(token);
}

// A header line: the next non-blank line without its "!" comment.
std::string header_line(std::istream& in) {
  std::string line = util::read_nonblank_line(in);
  if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.erase(bang);
  return kestrine::text::trim(line);
}

class MeshFileReader {
 public:
  explicit MeshFileReader(std::istream& in) : in_(in) {}

  UbcMeshRead read() {
    UbcMeshRead result;
    if (!read_counts(result) || !read_origin(result)) return result;
    for (std::size_t a = 0; a < 3; ++a)
      if (!read_widths(a, result.axes[a], result.message)) return result;
    for (std::size_t a = 0; a < 3; ++a) {
      MeshAxisDefinition& axis = result.axes[a];
      const double sign = a == kMeshAxisZ ? -1.0 : 1.0;
      for (std::size_t i = 0; i < axis.cell_widths.size(); ++i)
        axis.node_positions[i + 1] = axis.node_positions[i] + sign * axis.cell_widths[i];
    }
    return result;
  }

 private:
  bool read_counts(UbcMeshRead& result) {
    std::string line = header_line(in_);
    int64_t product = 1;
    for (std::size_t a = 0; a < 3; ++a) {
      const std::string token = next_item(line);
      const std::optional<double> value = number_of(token);
      const double count = value ? util::round_half_even(*value) : -1;
      // A count decides the size of the arrays: never trust it beyond the limits. The
      // axis limit is checked before the count becomes an integer and joins the product,
      // which it then keeps far inside 64 bits.
      const bool axis_fits = value && count >= 0 && count <= max_mesh_axis_cells;
      if (axis_fits) product *= std::max<int64_t>(static_cast<int64_t>(count), 1);
      if (!axis_fits || product > max_mesh_cells) {
        result.message =
            std::string("The ") + kAxisLetters[a] + " mesh cell count is invalid : " + token;
        return false;
      }
      counts_[a] = static_cast<std::size_t>(count);
      result.axes[a].cell_widths.reserve(counts_[a]);
      result.axes[a].node_positions.assign(counts_[a] + 1, 0.0);
    }
    return true;
  }

  bool read_origin(UbcMeshRead& result) {
    std::string line = header_line(in_);
    for (std::size_t a = 0; a < 3; ++a)
      result.axes[a].node_positions[0] = number_of(next_item(line)).value_or(0.0);
    return true;
  }

  bool read_widths(std::size_t a, MeshAxisDefinition& axis, std::string& message) {
    const std::string letter(1, kAxisLetters[a]);
    std::string buffer;  // each axis starts on a line of its own
    while (axis.cell_widths.size() < counts_[a]) {
      while (kestrine::text::trim(buffer).empty()) {
        buffer = kestrine::text::trim(util::read_text_line(in_));
        if (buffer.empty() && (!in_ || in_.peek() == std::char_traits<char>::eof())) {
          message = "Unxexpected end of file encountered";
          return false;
        }
      }
      while (axis.cell_widths.size() < counts_[a]) {
        std::string token = next_item(buffer);
        if (token.empty()) break;
        const std::size_t star = token.find('*');
        if (star == std::string::npos) {
          const std::optional<double> width = number_of(token);
          if (!width || *width <= 0) {
            message = "The " + letter + " mesh cell width is invalid : " + token;
            return false;
          }
          axis.cell_widths.push_back(*width);
          continue;
        }
        token[star] = ' ';
        const std::string n = next_item(token);
        std::string w = next_item(token);
        if (w.empty()) w = next_item(buffer);
        const std::optional<double> repeat = number_of(n);
        if (!repeat) {
          message = "The " + letter + " mesh cell multiple is invalid : " + n;
          return false;
        }
        const std::optional<double> width = number_of(w);
        if (!width || *width <= 0) {
          message = "The " + letter + " mesh cell multiple is not positive : " + n;
          return false;
        }
        const double cells = util::round_half_even(*repeat);
        for (double k = 0; k < cells && axis.cell_widths.size() < counts_[a]; ++k)
          axis.cell_widths.push_back(*width);
      }
    }
    return true;
  }

  std::istream& in_;
  std::array<std::size_t, 3> counts_{};
};

}  // namespace

void write_ubc_mesh_file(const std::filesystem::path& path, const MeshAxes& axes) {
  OutputFile file(path);
  std::string counts;
  for (const MeshAxisDefinition& axis : axes)
    counts += util::pad_left(std::to_string(axis.cell_count()), 14);
  file.write_line(counts);
  const auto origin = [&axes](std::size_t a) {
    return axes[a].node_positions.empty() ? 0.0 : axes[a].node_positions.front();
  };
  file.write_line(number_cell(origin(0), "0.0", 14) + number_cell(origin(1), "0.00", 14) +
                  number_cell(origin(2), "0.00", 14));
  for (const MeshAxisDefinition& axis : axes) {
    std::string line;
    for (const double width : axis.cell_widths) {
      line += number_cell(width, "0.0000", 12);
      if (line.size() > kWidthLineLimit) {
        file.write_line(line);
        line.clear();
      }
    }
    if (!line.empty()) file.write_line(line);
  }
  file.finish();
}

UbcMeshRead read_ubc_mesh_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw OutputError("The mesh file " + path.string() + " cannot be opened");
  return MeshFileReader(in).read();
}

}  // namespace orvex::output
