// The name-list files (".nam") that keep the user's column definitions beyond the run:
// a header line, the count line, then one "code scale" line per column, every line
// ended by CR LF.
#pragma once

#include "import/readers/columns/mapping/column_mapping.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

inline constexpr std::string_view kNameListHeader = "Geosoft name list";
inline constexpr std::string_view kNameListCountLead = "Number of names: ";

// The bytes of a list of columns 1 to `count` of the definitions. Each scale is written
// with just enough digits to read back as the same single-precision value.
std::string name_list_text(const UserColumnDefinitions& definitions, int32_t count);

// What reading a list found. `entries` holds one item per entry line read, in column
// order from column 1; an empty item is a blank line, which keeps its column as it was.
struct NameListEntry {
  ColumnFieldCode code = 0;
  float scale = 1.0f;
};
struct NameList {
  enum class Outcome {
    Read,       // every entry the count names was read
    BadFormat,  // not a name list (header, count, or a code no field has): take nothing
    Failed,     // the list broke off: the entries read before `failure` still hold
  };
  Outcome outcome = Outcome::Read;
  int32_t count = 0;  // the count line's number, rounded
  std::vector<std::optional<NameListEntry>> entries;
  std::string failure;  // what went wrong, for Failed
};

// Parses the bytes of a list; lines end at CR LF, CR or LF.
NameList parse_name_list(std::string_view bytes);

// Puts a parsed list into the definitions: the entries read, and, when the whole list
// was read with a count above 0, code 0 and scale 1 for the header columns past it.
// A refused list changes nothing.
void apply_name_list(const NameList& list, UserColumnDefinitions& definitions);

}  // namespace orvex::import
