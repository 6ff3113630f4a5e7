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

struct ImportField {
  std::string name;
  std::string label;  // set by the importers
  int32_t work_value = 0;
  int16_t work_flag = 0;
  int32_t work_count_1 = 0;
  int32_t work_count_2 = 0;
  int32_t work_other = 0;
  std::array<int32_t, 6> attributes{};
};

// Source types.
inline constexpr int32_t field_source_table = 1;
inline constexpr int32_t field_source_schema = 2;
inline constexpr int32_t field_source_geosoft = 3;
inline constexpr int32_t field_source_binary_table = 4;

struct ImportFieldList {
  std::string source;
  int32_t source_type = 0;
  int32_t count = 0;     // entries 1..count are in use
  int32_t capacity = 0;  // upper index of the arrays; 0 while never sized
  std::vector<ImportField> fields;
};

// Makes room for index `needed` (and 512 more) in the entries and the two lists kept in
// step with them; nothing happens while there is room already.
void grow_field_list(int32_t needed, int32_t& capacity, std::vector<ImportField>& fields,
                     std::vector<std::string>& texts, std::vector<double>& numbers);
// Sizes the entries and both lists to indices 0..upper: afresh when `absent`, else
// keeping what they hold. New entries start cleared.
void size_field_list(int32_t upper, bool absent, std::vector<ImportField>& fields,
                     std::vector<std::string>& texts, std::vector<double>& numbers);

// Rebuilds the entries of the list for its source type. Type 3 reads the Geosoft
// database open in the program's GX session; type 1 reads the table `source` of
// `import_database` when one is given; a type 2 source has no connection to read and
// fails with the message. Failures are shown, as the import forms expect.
void get_field_list(ImportFieldList& list, std::vector<std::string>& texts,
                    std::vector<double>& numbers, dao::Database* import_database = nullptr);

}  // namespace orvex::util
