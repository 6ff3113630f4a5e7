// The lines of the observed and predicted data files of the UBC 2-D and 3-D DC/IP
// inversions: fields of a line, the 2-D layouts, the lines passed over in the search for
// a transmitter line, the pole-flags line and the header checks.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace orvex::import {

// A line trimmed and cut at its first "!", split at blanks; fields count from 1.
struct UbcFields {
  std::string text;  // the line as cut
  std::vector<std::string> fields;

  int32_t count() const { return static_cast<int32_t>(fields.size()); }
  // The field read up to the first character that cannot continue a number ("25.0,"
  // reads 25); 0 for a field the line does not have.
  double value(int32_t k) const;
  // The field begins with a number.
  bool numeric(int32_t k) const;
};

UbcFields ubc_fields(const std::string& line);

// The 2-D layouts, chosen by the first data line.
enum class Ubc2dLayout { Blocked, NamedArray, Flat };
Ubc2dLayout ubc_2d_layout(const std::string& first_data_line);

// Passed over in the search for a transmitter line: empty, a comment, a text naming
// IPTYPE, "IP " or "PREDICTED ", or first two fields that are not both numbers.
bool passed_over_as_header(const std::string& line);

// Fields 1 and 2 numeric, fields 2 and 3 each rounding in size to 0 or 1.
bool is_pole_flags_line(const UbcFields& f);

// What the lines before the first data line say of the file.
struct UbcHeader {
  bool ip_file = false;         // a line names IPTYPE
  bool common_current = false;  // the COMMON_CURRENT layouts of the newer 2-D program
};
// Reads from the file's start to its first data line; the file is left positioned
// after that line.
UbcHeader read_ubc_header(std::istream& in);

}  // namespace orvex::import
