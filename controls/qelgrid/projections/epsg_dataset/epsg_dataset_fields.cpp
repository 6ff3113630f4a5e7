#include "qelgrid/projections/epsg_dataset/epsg_dataset_fields.h"

namespace qelgrid::projections {

int32_t field_as_long(const kestrine::dao::Field& field) {
  const kestrine::dao::Value v = field.value();
  return v.is_null() ? kNullEpsgLong : v.as_long();
}

double field_as_double(const kestrine::dao::Field& field) {
  const kestrine::dao::Value v = field.value();
  return v.is_null() ? kNullEpsgDouble : v.as_double();
}

std::string field_as_string(const kestrine::dao::Field& field) {
  const kestrine::dao::Value v = field.value();
  return v.is_null() ? std::string() : v.as_text();
}

int16_t field_as_boolean(const kestrine::dao::Field& field) {
  const kestrine::dao::Value v = field.value();
  return !v.is_null() && v.as_bool() ? int16_t{-1} : int16_t{0};
}

}  // namespace qelgrid::projections
