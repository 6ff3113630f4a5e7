// The lines of one text file of an EMLayer run folder, read as the outside program
// writes them: single-byte Windows-1252 text, lines ended by CR, LF or CR LF. The value
// of a line or field is its leading number ("." the decimal point, 0 when the text does
// not start with a number); a whole value is taken to the nearest integer, halves to
// the even one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::eminv {

class RunFileLines {
 public:
  // `file_name` names the file in messages.
  RunFileLines(std::istream& in, std::string file_name);

  // True when no line is left.
  bool at_end();
  // The next line; RunFileError when the file has ended.
  std::string line();
  // Reads a label line, whatever it holds.
  void skip_label() { line(); }

  // The value of a line or field as a Single or a 32-bit integer; RunFileError, naming
  // the line last read, when it lies outside that type's range.
  float single_value(std::string_view text) const;
  int32_t whole_value(std::string_view text) const;

  // A label line, then a value line: the value.
  float labelled_single() {
    skip_label();
    return single_value(line());
  }
  int32_t labelled_whole() {
    skip_label();
    return whole_value(line());
  }

  const std::string& file_name() const { return name_; }
  int32_t lines_read() const { return read_; }

 private:
  std::istream& in_;
  std::string name_;
  std::optional<std::string> pending_;
  int32_t read_ = 0;
};

// The file of the run folder opened for reading; RunFileError when it does not exist or
// cannot be opened.
std::ifstream open_run_file(const std::filesystem::path& path);

// The next field of the line (next_token) as a Single, read as above.
float next_single(RunFileLines& file, std::string& line);

}  // namespace orvex::eminv
