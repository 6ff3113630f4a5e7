#include "eminv/run_folder/run_file_lines.h"

#include "eminv/run_folder/run_import_log.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace orvex::eminv {

RunFileLines::RunFileLines(std::istream& in, std::string file_name)
    : in_(in), name_(std::move(file_name)) {}

bool RunFileLines::at_end() {
  if (!pending_) pending_ = util::read_decoded_line(in_);
  return !pending_;
}

std::string RunFileLines::line() {
  if (at_end())
    throw RunFileError("The file " + name_ + " ends before line " + std::to_string(read_ + 1));
  ++read_;
  std::string text = std::move(*pending_);
  pending_.reset();
  return text;
}

float RunFileLines::single_value(std::string_view text) const {
  const double value = util::leading_number(text);
  if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
    return static_cast<float>(value);
  throw RunFileError("The value in line " + std::to_string(read_) + " of the file " + name_ +
                     " is out of range");
}

int32_t RunFileLines::whole_value(std::string_view text) const {
  try {
    return util::whole_long(util::leading_number(text));
  } catch (const std::overflow_error&) {
    throw RunFileError("The value in line " + std::to_string(read_) + " of the file " + name_ +
                       " is out of range");
  }
}

std::ifstream open_run_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw RunFileError("The file " + path.filename().string() + " does not exist");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RunFileError("The file " + path.filename().string() + " cannot be opened");
  return in;
}

float next_single(RunFileLines& file, std::string& line) {
  return file.single_value(util::next_token(line));
}

}  // namespace orvex::eminv
