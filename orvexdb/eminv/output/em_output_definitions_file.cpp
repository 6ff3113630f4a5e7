#include "eminv/em_inversion_state.h"
#include "eminv/output/em_output_definitions.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include "prompt/prompt.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvex::eminv {

namespace {

constexpr std::size_t kRequiredLines = 14;
constexpr std::size_t kLines = 15;

// Lines 1 to 14, and 15 when the file has it; no value when the file cannot be opened
// or ends sooner. Every line is read before any field is set.
std::optional<std::array<std::string, kLines>> read_definition_lines(const std::string& path,
                                                                     std::size_t& count) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::array<std::string, kLines> lines;
  count = 0;
  while (count < kLines && in.peek() != std::char_traits<char>::eof()) {
    lines[count++] = util::read_text_line(in);
    if (in.bad()) return std::nullopt;
  }
  if (count < kRequiredLines) return std::nullopt;
  return lines;
}

// "The value of" a text: its leading number, the point as decimal separator, 0 if none.
double value_of(const std::string& text) { return util::leading_number(text); }
bool flag_of(const std::string& text) { return value_of(text) == 1.0; }

// The value of the next token of the line, or 0 when nothing is left of it.
double next_value(std::string& line) {
  if (line.empty()) return 0.0;
  return value_of(util::next_token(line));
}

std::optional<EMOutputDefinitions> parse_definitions(const std::array<std::string, kLines>& lines,
                                                     std::size_t count, EMOutputDefinitions d) {
  if (lines[0] != emlayer_output_header) return std::nullopt;
  if (!util::read_plain_number(lines[2])) return std::nullopt;
  d.ZCellSize = static_cast<float>(value_of(lines[2]));
  std::string limits = lines[3];
  d.MaxDepth = static_cast<float>(value_of(util::next_token(limits)));
  d.MaxBasementThickness = static_cast<float>(next_value(limits));
  d.MaxError = static_cast<float>(next_value(limits));
  d.DrapedFromDTM = flag_of(lines[4]);
  d.XCellSize = static_cast<float>(value_of(lines[5]));
  d.UniformSamples = util::whole_long(value_of(lines[6]));
  d.MinCurvatureGrids = flag_of(lines[7]);
  d.NNGrids = flag_of(lines[8]);
  d.CoordinateGrids = flag_of(lines[9]);
  d.StationGrids = flag_of(lines[10]);
  d.ResistivityGrids = flag_of(lines[11]);
  d.LogResistivityGrids = flag_of(lines[12]);
  std::string conductivity = lines[13];
  d.ConductivityGrids() = flag_of(util::next_token(conductivity));
  d.ConductivityInMilliSiemens() = !conductivity.empty() && next_value(conductivity) == 1.0;
  if (count > kRequiredLines) d.SquareCells = flag_of(lines[14]);
  // The cell sizes and the depth drive the output's sampling loops and divisions: a
  // value not above 0 would divide by zero or never end, also in a batch run.
  if (!(d.ZCellSize > 0) || !(d.MaxDepth > 0)) return std::nullopt;
  if ((d.MinCurvatureGrids || d.NNGrids) && !(d.XCellSize > 0)) return std::nullopt;
  return d;
}

}  // namespace

void read_emlayer_output_definitions(const std::string& path, int32_t& status) {
  EMOutputDefinitions& record = em_inversion_state().output_definitions;
  std::size_t count = 0;
  std::optional<EMOutputDefinitions> read;
  if (const auto lines = read_definition_lines(path, count)) {
    try {
      read = parse_definitions(*lines, count, record);
    } catch (const std::overflow_error&) {
      // A uniform-samples value beyond a whole number is no format of ours.
    }
  }
  if (!read) {
    kestrine::prompt::message_box("The file does not appear to have the correct format");
    status = -1;
    return;
  }
  record = std::move(*read);
  status = 0;
}

void read_emlayer_output_definitions_for_batch(const std::string& path, bool& grid_images,
                                               int32_t& status) {
  read_emlayer_output_definitions(path, status);
  EMOutputDefinitions& d = em_inversion_state().output_definitions;
  grid_images = status == 0 && (d.MinCurvatureGrids || d.NNGrids);
  if (grid_images) d.MakeGrids = true;
}

}  // namespace orvex::eminv
