#include "processing/window_sets/window_file_format.h"

#include "base/text.h"
#include "dao/dao_value.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <cmath>
#include <istream>
#include <optional>

namespace orvex::processing {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kPlaceholderName = "Unnamed windows";

// The next token of the line as a finite number.
std::optional<double> number_token(std::string& line) {
  const std::string token = util::next_token(line);
  auto value = kestrine::dao::parse_number(token);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string number_text(float value) { return kestrine::dao::format_number(value, true); }

}  // namespace

bool WindowFileReader::next_line(std::string& line) {
  if (in_.peek() == std::char_traits<char>::eof()) return false;
  line = util::read_text_line(in_);
  return true;
}

bool WindowFileReader::read_header() {
  std::string line;
  if (!next_line(line) || line.size() < 16) return false;
  return kestrine::base::ascii_upper(line.substr(0, 16)) == "TIME WINDOW LIST";
}

WindowFileReader::Result WindowFileReader::next(TimeWindowSet& set) {
  std::string line;
  last_name_.clear();
  if (!next_line(line)) return Result::End;
  const std::string name(kestrine::base::trim_blanks(line));
  last_name_ = name;
  if (name.empty()) return Result::End;

  std::string lines[4];
  for (std::string& l : lines)
    if (!next_line(l)) return Result::Invalid;
  const auto format = number_token(lines[0]);
  const auto count = number_token(lines[1]);
  const auto delay = number_token(lines[2]);
  const auto mx_start = number_token(lines[3]);
  const auto mx_end = number_token(lines[3]);
  if (!format || !count || !delay || !mx_start || !mx_end) return Result::Invalid;
  const double code = std::nearbyint(*format);
  const double n = std::nearbyint(*count);
  // Only the three known formats say how to read a window line.
  if (code < 0 || code > 2 || !(n > 0) || n > 2147483647.0) return Result::Invalid;

  std::vector<float> centres;
  std::vector<float> widths;
  for (double i = 0; i < n; ++i) {
    if (!next_line(line)) return Result::EndedInWindows;
    const auto first = number_token(line);
    if (!first) return Result::Invalid;
    if (code == 0) {
      if (!(*first > 0)) return Result::Invalid;
      widths.push_back(static_cast<float>(*first));
      continue;
    }
    const auto second = number_token(line);
    if (!second) return Result::Invalid;
    if (code == 1) {
      if (*second < 0) return Result::Invalid;
      centres.push_back(static_cast<float>(*first));
      widths.push_back(static_cast<float>(*second));
    } else {
      if (!(*second - *first > 0)) return Result::Invalid;
      centres.push_back(static_cast<float>((*first + *second) / 2));
      widths.push_back(static_cast<float>(*second - *first));
    }
  }
  set.Name = name;
  set.FirstDelay = static_cast<float>(*delay);
  set.MxStart = static_cast<float>(*mx_start);
  set.MxEnd = static_cast<float>(*mx_end);
  set_windows(set, std::move(centres), std::move(widths));
  if (code == 0) apply_centre_rule(set);
  return Result::Set;
}

std::string written_set_name(const std::string& name) {
  const std::string trimmed(kestrine::base::trim_blanks(name));
  return trimmed.empty() ? kPlaceholderName : trimmed;
}

std::string window_file_text(const std::vector<TimeWindowSet>& sets) {
  std::string text = std::string(window_file_header) + kCrLf;
  for (const TimeWindowSet& set : sets) {
    const size_t n = std::min(set.Windows.size(), set.Widths.size());
    text += written_set_name(set.Name) + kCrLf;
    text += std::string("1  ! format: 0=widths only, 1=centre,width, 2=start,end") + kCrLf;
    text += std::to_string(n) + "  ! number of windows" + kCrLf;
    text += number_text(set.FirstDelay) + "  ! first delay offset" + kCrLf;
    text +=
        number_text(set.MxStart) + " " + number_text(set.MxEnd) + "  ! Mx start, Mx end" + kCrLf;
    for (size_t i = 0; i < n; ++i) {
      std::string centre = number_text(set.Windows[i]);
      centre.resize(std::max<size_t>(14, centre.size() + 1), ' ');
      text += centre + number_text(set.Widths[i]) + kCrLf;
    }
  }
  return text;
}

}  // namespace orvex::processing
