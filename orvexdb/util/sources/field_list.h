// What an import source offers: the channels of a Geosoft database, the fields of a
// table, or the fields named in the header of a binary table file, with the
// attributes the importers use to decide what can be read and how.
#pragma once

#include "dao/dao.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::util {

// Attribute slots.
namespace field_attr {
inline constexpr int kind = 0;  // -99999: cannot be imported
inline constexpr int columns = 1;
inline constexpr int array_size = 2;
inline constexpr int position = 3;  // of the symbol in the source list, 1-based
inline constexpr int element = 4;   // within an array channel; 1 for single values
}  // namespace field_attr

// One entry of a field list. The attribute values keep the numbering the importers read
// (a 1-based source position and element number).
struct ImportField {
  std::string name;
  std::string label;  // set by the importers
  int32_t work_value = 0;
  int16_t work_flag = 0;
  int32_t work_count_1 = 0;
  int32_t work_count_2 = 0;
  int32_t work_other = 0;
  std::array<int32_t, 6> attributes{};
  // A text and a number per entry, left to the importers for their own values.
  std::string text;
  double number = 0;
};

// Source types.
inline constexpr int32_t field_source_table = 1;
inline constexpr int32_t field_source_schema = 2;
inline constexpr int32_t field_source_geosoft = 3;
inline constexpr int32_t field_source_binary_table = 4;

// The entries are held in order in a plain vector; the importers number them from 1, as
// lists are handed between the program's routines, through count() and entry().
struct ImportFieldList {
  std::string source;
  int32_t source_type = 0;
  std::vector<ImportField> fields;  // the entries in use, entry 1 first

  int32_t count() const { return static_cast<int32_t>(fields.size()); }
  // Entry `number` (1 to count()); std::out_of_range outside that.
  ImportField& entry(int32_t number);
  const ImportField& entry(int32_t number) const;
};

// Rebuilds the entries of the list for its source type. Type 3 reads the Geosoft
// database open in the program's GX session; type 1 reads the table `source` of
// `import_database` when one is given; a type 2 source has no connection to read and
// fails with the message. Failures are shown, as the import forms expect; a type 1 or 2
// source that cannot be read leaves the previous entries as they were.
void get_field_list(ImportFieldList& list, kestrine::dao::Database* import_database = nullptr);

}  // namespace orvex::util
