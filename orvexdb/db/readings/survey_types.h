// The survey-type and data-type codes of a reading. The readings table, the survey files
// and the instrument files hold them as integers; these enumerations name those integers.
#pragma once

#include <concepts>
#include <cstdint>

namespace orvex::db {

// The SurveyType column; array_type_name and array_type_code convert to and from the
// array-type names.
enum class SurveyType : int32_t {
  DipoleDipole = 1,
  PoleDipole = 2,
  GradientArray = 3,
  Tem = 4,
  PolePole = 5,
  Mmr = 6,
  DownholePolePole = 7,
  DipolePole = 8,
  Rip = 9,
  Csem = 10,
  Schlumberger = 11,
};

// The DataType column.
enum class DataType : int32_t {
  TimeDomain = 1,
  FrequencyDomain = 2,
};

// The integer that rows, files and SQL texts carry.
constexpr int32_t code(SurveyType type) { return static_cast<int32_t>(type); }
constexpr int32_t code(DataType type) { return static_cast<int32_t>(type); }

// A stored integer as its type. The fixed underlying type keeps every integer a defined
// value, so a code that names no type (0, -1, a newer program's code) passes through
// unchanged and compares equal to no enumerator.
constexpr SurveyType as_survey_type(int32_t stored) { return static_cast<SurveyType>(stored); }
constexpr DataType as_data_type(int32_t stored) { return static_cast<DataType>(stored); }

// The records and the program-wide states hold the stored integer, since they also carry
// the codes that name no type ("as defined in the file", "none chosen"); these compare such
// an integer with a type by name. Only an exact int32_t takes part, so a float column or a
// count is never converted into a code by accident.
template <std::same_as<int32_t> Stored>
constexpr bool operator==(Stored stored, SurveyType type) {
  return stored == code(type);
}
template <std::same_as<int32_t> Stored>
constexpr bool operator==(Stored stored, DataType type) {
  return stored == code(type);
}

}  // namespace orvex::db
