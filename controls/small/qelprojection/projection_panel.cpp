#include "qelprojection/projection_panel.h"

#include "base/angle_text.h"
#include "base/pattern_format.h"
#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "qelmath_calls/qelmath_calls.h"

#include <stdexcept>
#include <vector>

namespace qel::projection {

namespace {

using kestrine::base::format_pattern;
using kestrine::coordinates::CoordinateSystemRecord;

// format_dms modes: seconds to three decimals, with the E/W letter, the N/S letter, or
// a leading minus and no letter.
constexpr int32_t kEastWest = 1;
constexpr int32_t kNorthSouth = -1;
constexpr int32_t kSigned = 0;

void debug_line(std::string_view text) {
  if (kestrine::debuglog::debug_log_state().debug_level > 0)
    kestrine::debuglog::write_debug_log(1, text);
}

using kestrine::base::format_dms;

std::vector<std::string_view> split_at_bar(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t bar = text.find('|');
    parts.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) return parts;
    text.remove_prefix(bar + 1);
  }
}

// The bound library's derivation; it fails while the library is not bound.
ProjectionConstants library_constants() {
  return
      [](int32_t* ellipsoid, const int32_t* projection, const int32_t* hemisphere,
         const double* lon0, const double* lat0, const double* p1, const double* p2,
         const double* fe, const double* fn, const double* k, const double* zw, double* constants) {
        const auto crdprm = kestrine::qelmath::qelmath_calls().CRDPRM;
        if (!crdprm) throw std::runtime_error("The numerical library is not available");
        crdprm(ellipsoid, projection, hemisphere, lon0, lat0, p1, p2, fe, fn, k, zw, constants);
      };
}

}  // namespace

ProjectionPanel::ProjectionPanel(CoordinateSystemRecord& exchange, ProjectionConstants constants)
    : exchange_(exchange), constants_(constants ? std::move(constants) : library_constants()) {
  debug_line("Qel Projection: call clear_Qel_projection");
  kestrine::coordinates::clear_Qel_projection(record_);
  debug_line("Qel Projection: call load_projection_on_form");
  load_projection_on_form();
}

void ProjectionPanel::set_coordinate_system() {
  record_ = exchange_;
  load_projection_on_form();
}

int32_t ProjectionPanel::coordinate_system() {
  CoordinateSystemRecord& r = record_;
  r.valid = -1;
  if (r.projection > 0) {
    try {
      constants_(&r.ellipsoid, &r.projection, &r.hemisphere, &r.central_meridian.value,
                 &r.central_latitude.value, &r.standard_parallel_1.value,
                 &r.standard_parallel_2.value, &r.false_easting.value, &r.false_northing.value,
                 &r.scale_factor.value, &r.zone_width, r.constants.data());
    } catch (const std::exception&) {
      // Without the library the constants are not derived: the record must not be
      // handed out as a valid projection with stale constants.
      r.valid = 0;
    }
  } else {
    r.constants[0] = 0;
  }
  exchange_ = r;
  return 0;
}

void ProjectionPanel::select_projection(int32_t entry) {
  view_.projection_entry = entry;
  // An index beyond the list selects nothing; it is still a map projection.
  view_.parameters_visible = entry > 0 || record_.projection > 6;
}

void ProjectionPanel::load_projection_on_form() {
  CoordinateSystemRecord& r = record_;
  const std::vector<std::string_view> parts = split_at_bar(r.name);
  if (parts.size() >= 2 && kestrine::base::trim_blanks(r.ermapper_name).empty())
    r.ermapper_name = std::string(kestrine::base::trim_blanks(parts[1]));
  r.name = std::string(kestrine::base::trim_blanks(parts[0]));

  view_.ermapper_name = r.ermapper_name;
  view_.epsg_number = format_pattern(r.epsg_number, "0");
  if (r.projection < 0) r.projection = 0;
  if (r.ellipsoid < 1) r.ellipsoid = 1;
  if (r.hemisphere != 1 && r.hemisphere != 2) r.hemisphere = 2;

  select_projection(r.projection < static_cast<int32_t>(projection_entries.size()) ? r.projection
                                                                                   : -1);
  for (size_t i = 0; i < ellipsoid_entries.size(); ++i)
    if (ellipsoid_entries[i].code == r.ellipsoid) {
      view_.ellipsoid_entry = static_cast<int32_t>(i);
      break;
    }
  view_.hemisphere_entry = r.hemisphere - 1;
  view_.zone_number = format_pattern(r.zone_number, "0");
  view_.longitude_origin = format_dms(r.central_meridian.value, kEastWest);
  view_.latitude_origin = format_dms(r.central_latitude.value, kNorthSouth);
  view_.standard_parallel_1 = format_dms(r.standard_parallel_1.value, kNorthSouth);
  view_.standard_parallel_2 = format_dms(r.standard_parallel_2.value, kNorthSouth);
  view_.false_easting = format_pattern(r.false_easting.value, "0");
  view_.false_northing = format_pattern(r.false_northing.value, "0");
  view_.scale_factor = format_pattern(r.scale_factor.value, "0.0000");
  view_.zone_width = format_dms(r.zone_width, kSigned);
}

}  // namespace qel::projection
