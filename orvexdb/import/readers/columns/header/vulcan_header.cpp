#include "import/readers/columns/header/header_decoders.h"

#include "db/survey_database.h"
#include "dbmaint/locations/transform_table.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/point_transform.h"
#include "import/import_state.h"
#include "import/readers/columns/header/header_windows.h"
#include "import/readers/dump/reading_listing.h"

#include "base/numbers.h"

namespace orvex::import {

namespace {

constexpr int32_t kDefaultHarmonics = 7;

// The map origin and azimuth of the local grid, where the header gives them; a key the
// header lacks leaves that part of the survey's transform as it is.
bool header_transform(const std::string& m, geometry::PointTransform& t) {
  const geometry::PointTransform& current = geometry::geometry_state().survey_transform;
  geometry::reset_point_transform(t);
  t.new_origin_x = current.new_origin_x;
  t.new_origin_y = current.new_origin_y;
  t.rotation = current.rotation;
  bool given = false;
  for (auto [key, field] : {std::pair{"MAPX_GRID_ORIGIN", &t.new_origin_x},
                            std::pair{"MAPY_GRID_ORIGIN", &t.new_origin_y},
                            std::pair{"MAP_AZIMUTH_GRIDX", &t.rotation}}) {
    const std::optional<std::string> token = first_token_after(m, key);
    if (!token) continue;
    if (const std::optional<double> v = header_number(*token)) {
      *field = *v;
      given = true;
    }
  }
  geometry::initialise_point_transform(t);
  return given;
}

// Only an import stores the transform; a scan or a names-only read changes nothing.
void store_survey_transform(const std::string& m) {
  geometry::PointTransform t;
  if (!header_transform(m, t)) return;
  geometry::PointTransform& current = geometry::geometry_state().survey_transform;
  if (current.active != 0 && !(current == t))
    write_status_line("The survey transform of the VULCAN header replaces the stored one\r\n");
  current = t;
  db::TableRecordset& table = db::survey_database().transforms;
  if (table.open) dbmaint::save_transform_table(1, table.rs, "Current", t);
}

}  // namespace

void decode_vulcan_header(HeaderScan& scan) {
  const std::string& m = scan.marker;
  ColumnHeaderValues& values = import_state().column_header_values;
  if (std::optional<std::string> token = first_token_after(m, "TXDIPOLE")) {
    const float spacing =
        positive_number(*token, "A Spacing is invalid : ", "A Spacing is not positive : ");
    float& a = import_state().survey_a_spacing;
    if (a == 0) a = spacing;
  }
  values.base_frequency = 1;
  if (std::optional<std::string> token = first_token_after(m, "BASEFREQ"))
    values.base_frequency = positive_number(
        *token, "The base frequency is invalid : ", "The base frequency is not positive : ");
  int32_t n = kDefaultHarmonics;
  if (std::optional<std::string> token = first_token_after(m, "NUMFREQ"))
    n = kestrine::base::round_half_even_to_int32(
        positive_number(*token, "The number of frequencies is invalid : ",
                        "The number of frequencies not positive : ") +
        1.0);
  if (scan.action == kImport) store_survey_transform(m);
  scan.current_line = scan.next_noncomment_line();
  harmonic_windows(n, values.base_frequency);
}

}  // namespace orvex::import
