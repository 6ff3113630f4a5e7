#include "qelgrid/projections/mapinfo/mapinfo_projection_definitions.h"

#include "base/numbers.h"
#include "base/plain_numbers.h"
#include "base/text.h"
#include "prompt/prompt.h"

#include <algorithm>

namespace qelgrid::projections {

namespace {

using kestrine::base::trim_blanks;
using Id = MapInfoParameterId;

constexpr double kNoParallel = -99999;

// The fields of the rest of a line, one at a time.
class MapInfoFields {
 public:
  explicit MapInfoFields(std::string_view rest) : rest_(trim_blanks(rest)) {}
  // The trimmed text before the next comma; the rest when there is none (then empty).
  std::string_view next() {
    const std::size_t comma = rest_.find(',');
    if (comma == std::string_view::npos) {
      const std::string_view field = rest_;
      rest_ = {};
      return field;
    }
    const std::string_view field = trim_blanks(rest_.substr(0, comma));
    rest_ = trim_blanks(rest_.substr(comma + 1));
    return field;
  }
  std::string_view remaining() const { return rest_; }

 private:
  std::string_view rest_;
};

bool numeric(std::string_view field) {
  return kestrine::base::read_plain_number(field).has_value();
}
double value_of(std::string_view field) { return kestrine::base::leading_number(field); }
int32_t whole_value_of(std::string_view field) {
  return kestrine::base::round_half_even_to_int32(value_of(field));
}

std::string_view after(std::string_view text, std::size_t position) {
  return position < text.size() ? text.substr(position) : std::string_view{};
}

bool valid_unit_code(int32_t code) {
  return (code >= 0 && code <= 9) || (code >= 30 && code <= 32);
}

// The parameters of each projection number, in the order the line gives them.
const std::vector<Id>& parameters_of(int32_t projection_type) {
  static const std::vector<Id> none;
  static const std::vector<Id> polar{Id::longitude_origin, Id::standard_parallel_1};
  static const std::vector<Id> conic{Id::longitude_origin,    Id::latitude_origin,
                                     Id::standard_parallel_1, Id::standard_parallel_2,
                                     Id::false_easting,       Id::false_northing};
  static const std::vector<Id> ranged{Id::longitude_origin, Id::latitude_origin, Id::range};
  static const std::vector<Id> oblique{Id::longitude_origin, Id::latitude_origin,
                                       Id::azimuth,          Id::scale_factor,
                                       Id::false_easting,    Id::false_northing};
  static const std::vector<Id> scaled{Id::longitude_origin, Id::latitude_origin, Id::scale_factor,
                                      Id::false_easting, Id::false_northing};
  static const std::vector<Id> meridian{Id::longitude_origin};
  static const std::vector<Id> offset{Id::longitude_origin, Id::latitude_origin, Id::false_easting,
                                      Id::false_northing};
  switch (projection_type) {
    case 2:
    case 26:
      return polar;
    case 3:
    case 6:
    case 9:
    case 19:
      return conic;
    case 4:
    case 5:
    case 28:
    case 29:
      return ranged;
    case 7:
      return oblique;
    case 8:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
      return scaled;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
      return meridian;
    case 18:
    case 25:
    case 27:
    case 30:
      return offset;
    default:
      return none;
  }
}

bool refuse(std::string_view message, std::string_view line) {
  kestrine::prompt::message_box(std::string(message) + '\n' + std::string(line));
  return false;
}

// The values of a datum given by values, and the parameters' defaults.
void start_parameters(ProjectionDefinitionRecord& r) {
  r.units_present = true;
  r.units_number = 7;
  for (MapInfoParameter& p : r.parameters) p = {};
  r.parameter(Id::standard_parallel_1).value = kNoParallel;
  r.parameter(Id::standard_parallel_2).value = kNoParallel;
  r.parameter(Id::scale_factor).value = 1;
  r.parameter(Id::range).value = 1;
}

}  // namespace

MapInfoProjectionParameters mapinfo_projection_parameters(int32_t projection_type) {
  return {projection_type != 1, parameters_of(projection_type)};
}

std::string_view mapinfo_parameter_message(MapInfoParameterId id) {
  static constexpr std::string_view messages[kMapInfoParameterCount] = {
      "The Longitude Origin is invalid : ",
      "The Latitude Origin is invalid : ",
      "The Standard parallel 1 is invalid : ",
      "The Standard parallel 2 is invalid : ",
      "The Azimuth is invalid : ",
      "The Scale Factor is invalid : ",
      "The False Easting is invalid : ",
      "The False Northing is invalid : ",
      "The Range is invalid : "};
  return messages[static_cast<std::size_t>(id)];
}

bool parse_mapinfo_projection_line(std::string_view text, const MapInfoLists& lists,
                                   ProjectionDefinitionRecord& r) {
  std::string_view line = trim_blanks(text);
  r.definition = std::string(line);
  // The bounds that may follow the parameters are kept in the text, never parsed. The
  // cut falls at the first "bound" in any case, so a name such as "Unbounded Grid" is
  // cut inside and refused.
  const std::size_t bounds = kestrine::base::ascii_upper(line).find("BOUND");
  if (bounds != std::string::npos) line = trim_blanks(line.substr(0, bounds));
  const std::string_view shown = line;

  std::string_view rest = trim_blanks(after(line, 1));
  std::size_t quote = rest.find('"');
  if (quote != std::string_view::npos) {
    r.name = std::string(trim_blanks(rest.substr(0, quote)));
    rest = trim_blanks(after(rest, quote + 2));
    if (!rest.empty() && rest.front() == ',') rest = trim_blanks(rest.substr(1));
  } else {
    std::size_t end = rest.find(')');
    if (end == std::string_view::npos) end = rest.find(',');
    if (end == std::string_view::npos) {
      r.name.clear();
      rest = trim_blanks(after(rest, 1));
    } else {
      r.name = std::string(trim_blanks(rest.substr(0, end + 1)));
      rest = trim_blanks(after(rest, end + 2));
    }
  }
  r.name = std::string(trim_blanks(r.name));

  MapInfoFields fields(rest);
  const std::string_view projection_field = fields.next();
  if (!numeric(projection_field)) return refuse("The Projection number is invalid : ", shown);
  int32_t n = whole_value_of(projection_field);
  if (n > 3000) {
    n -= 3000;
    r.four_values_present = r.six_values_present = true;
  } else if (n > 2000) {
    n -= 2000;
    r.four_values_present = true;
    r.six_values_present = false;
  } else {
    r.four_values_present = r.six_values_present = false;
  }
  if (n < 0 || n > kMapInfoLastProjectionNumber) return false;
  r.projection_type = n;

  int32_t datum = 0;
  if (n != 0) {
    const std::string_view datum_field = fields.next();
    if (!numeric(datum_field)) return refuse("The Datum number is invalid : ", shown);
    datum = whole_value_of(datum_field);
    if (datum != kMapInfoShiftDatum && datum != kMapInfoParameterDatum &&
        (datum < 0 || datum > kMapInfoLastDatumNumber ||
         mapinfo_datum_position(lists, datum) == -1))
      return false;
  }
  r.datum_number = datum;

  start_parameters(r);
  if (datum == kMapInfoShiftDatum || datum == kMapInfoParameterDatum) {
    r.ellipsoid_number = whole_value_of(fields.next());
    for (double* v : {&r.shift_x, &r.shift_y, &r.shift_z}) *v = value_of(fields.next());
    if (datum == kMapInfoParameterDatum)
      for (double* v : {&r.rotation_x, &r.rotation_y, &r.rotation_z, &r.scale, &r.prime_meridian})
        *v = value_of(fields.next());
  }
  // The parameters follow the projection's row of the type list (no row reads as type 0).
  const int32_t row = mapinfo_projection_type_position(lists, n);
  const int32_t type = row > 0 && row < static_cast<int32_t>(lists.projection_types.size())
                           ? lists.projection_types[static_cast<std::size_t>(row)].projection_number
                           : 0;
  const MapInfoProjectionParameters taken = mapinfo_projection_parameters(type);
  for (const Id id : taken.parameters) r.parameter(id).present = true;

  std::string unquoted(fields.remaining());
  std::replace(unquoted.begin(), unquoted.end(), '"', ' ');
  fields = MapInfoFields(unquoted);
  r.units_present = taken.units;
  if (r.units_present) {
    const std::string_view units = fields.next();
    int32_t code = 0;
    if (units == "m") {
      code = 7;
    } else if (units == "km") {
      code = 1;
    } else {
      if (!numeric(units)) return refuse("The Units index number is invalid : ", shown);
      code = whole_value_of(units);
    }
    if (!valid_unit_code(code)) return false;
    r.units_number = code;
  }
  for (std::size_t k = 0; k < kMapInfoParameterCount; ++k) {
    MapInfoParameter& p = r.parameters[k];
    if (!p.present) continue;
    const std::string_view field = fields.next();
    if (field.empty() || !numeric(field))
      return refuse(mapinfo_parameter_message(static_cast<Id>(k)), shown);
    p.value = value_of(field);
  }
  if (r.six_values_present)
    for (double& v : r.six_values) v = value_of(fields.next());
  if (r.four_values_present)
    for (double& v : r.four_values) v = value_of(fields.next());
  return true;
}

}  // namespace qelgrid::projections
