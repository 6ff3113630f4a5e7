// Values of the EPSG dataset's fields as the definition tables keep them: a Null stays
// recognisable as -99999 (whole numbers), -1e32 (reals), an empty text or false.
#pragma once

#include "dao/recordset/recordset.h"

#include <cstdint>
#include <string>

namespace qelgrid::projections {

inline constexpr int32_t kNullEpsgLong = -99999;
inline constexpr double kNullEpsgDouble = -1e32;

// A value that does not convert raises the database layer's error to the caller.
int32_t field_as_long(const kestrine::dao::Field& field);
double field_as_double(const kestrine::dao::Field& field);
std::string field_as_string(const kestrine::dao::Field& field);
int16_t field_as_boolean(const kestrine::dao::Field& field);  // -1 true, 0 false

// Whether a real read by field_as_double was Null.
inline bool is_null_epsg_double(double value) { return value == kNullEpsgDouble; }

}  // namespace qelgrid::projections
