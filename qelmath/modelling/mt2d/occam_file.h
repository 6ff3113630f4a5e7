// Reading one Occam text file: labelled lines (an 18-character label, then the value),
// whole lines, and free-format streams of numbers across lines. A failed read throws
// OccamReadFailure with the file's end-of-file or read-error status; the file closes on
// every path when the reader goes out of scope.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gridio/text/unit_io.h"

namespace qel::mt2d {

// Carries a reader's status out to its entry point.
struct OccamReadFailure {
  int32_t status;
};

[[noreturn]] inline void fail(int32_t status) { throw OccamReadFailure{status}; }

class OccamFile {
 public:
  // Opens an existing file; throws open_status when it cannot be opened.
  OccamFile(const std::filesystem::path& path, int32_t open_status, int32_t end_status,
            int32_t error_status);
  ~OccamFile();
  OccamFile(const OccamFile&) = delete;
  OccamFile& operator=(const OccamFile&) = delete;

  // Closes the file; a later read fails with the read-error status.
  void close();
  bool is_open() const { return unit_ >= 0; }

  // A whole line, cut to width characters and padded with blanks to that width.
  std::string line(size_t width);
  // The value of a labelled line: up to 80 characters after the label, blank-padded.
  std::string labelled_value();
  void skip_line() { line(0); }

  // One free-format read of values of one kind.
  void read(std::span<int32_t> values);
  void read(std::span<float> values);
  // One free-format read of count fields of mixed kinds, parsed by the caller.
  std::vector<std::string> read_fields(size_t count);

  // A field that should have been a number; fails with the read-error status.
  int32_t to_int(std::string_view field) const;
  float to_real(std::string_view field) const;

 private:
  std::string next_line();
  template <typename T>
  void read_values(std::span<T> values);
  void check(modelling::ReadStatus status) const;

  int32_t unit_ = -1;
  int32_t end_status_;
  int32_t error_status_;
};

// The first word of a value field as a number: leading blanks skipped, the word ends at a
// blank or comma and an empty word (a field starting with a comma) is 0. An entirely blank
// field or a word that is not a number closes the file and gives 0, so the reader's next
// read of the file fails.
float parse_real_field(std::string_view field, OccamFile& file);
// The same, rounded to the whole number it was meant to be (written values like 11.9999
// count as 12, and negative values keep their sign so they can be refused).
int32_t parse_int_field(std::string_view field, OccamFile& file);

// True when an optional file's name means "no file".
bool names_no_file(std::string_view value);
// A file name from a value field, trailing blanks removed.
std::filesystem::path file_name(std::string_view value);

}  // namespace qel::mt2d
