#include "qelgrid/projections/datum_transforms/datum_transforms.h"

#include "base/angles.h"
#include "qelgrid/projections/datum_transforms/datum_transform_file.h"
#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/projection_settings.h"

#include "base/text.h"
#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace qelgrid::projections {

namespace {

using kestrine::base::ascii_upper;
using kestrine::base::trim_blanks;

constexpr std::size_t kFirstCapacity = 32;
constexpr int32_t kGrowth = 16;

void report(const std::string& message, const std::exception& e) {
  kestrine::prompt::message_box(message + e.what());
}

DatumTransformRecord none_entry() {
  DatumTransformRecord none;
  none.name = none.description = "None";
  compute_datum_parameters(0, 0, 0, 0, 0, 0, 0, none.parameters);
  return none;
}

// A fresh list with room for positions 0..32 and "None" at 0.
void start_list(DatumTransformList& list) {
  list.entries.assign(kFirstCapacity + 1, DatumTransformRecord{});
  list.entries[0] = none_entry();
}

// The position the record goes to: an entry of the same name (any case), else one with
// equal values (whose stored setting goes, as it takes the new name); 0 for none. A
// same-named entry wins over an earlier equal one, so two entries never share a name.
// A same name with equal values is refused, flagged through `refused`.
int32_t merge_target(const DatumTransformList& list, const DatumTransformRecord& record,
                     bool& refused) {
  const std::string upper = ascii_upper(record.name);
  for (int32_t i = 1; i <= list.count; ++i) {
    const auto& entry = list.entries[static_cast<std::size_t>(i)];
    if (ascii_upper(entry.name) != upper) continue;
    refused = datum_transforms_equal(record, entry);
    return refused ? 0 : i;
  }
  for (int32_t i = 1; i <= list.count; ++i) {
    const auto& entry = list.entries[static_cast<std::size_t>(i)];
    if (!datum_transforms_equal(record, entry)) continue;
    delete_datum_transform_setting(entry.name);
    return i;
  }
  return 0;
}

// Takes out every entry but the one at `target` whose values equal the record's (its
// stored setting goes with it), keeping `target` on the record's entry. A same-named
// entry given the values of another would otherwise leave two entries of equal values,
// of which every later load of the list keeps one.
void drop_other_equal_entries(DatumTransformList& list, const DatumTransformRecord& record,
                              int32_t& target) {
  for (int32_t i = 1; i <= list.count;) {
    auto& entry = list.entries[static_cast<std::size_t>(i)];
    if (i == target || !datum_transforms_equal(record, entry)) {
      ++i;
      continue;
    }
    delete_datum_transform_setting(entry.name);
    for (int32_t k = i; k < list.count; ++k)
      list.entries[static_cast<std::size_t>(k)] =
          std::move(list.entries[static_cast<std::size_t>(k) + 1]);
    list.entries[static_cast<std::size_t>(list.count)] = DatumTransformRecord{};
    --list.count;
    if (i < target) --target;
  }
}

// Adds a position for the new name, keeping upper-cased names ascending.
int32_t insert_position(DatumTransformList& list, const std::string& name) {
  ++list.count;
  if (list.count == 1) {
    start_list(list);
    return 1;
  }
  if (list.entries.size() < static_cast<std::size_t>(list.count) + 1)
    list.entries.resize(static_cast<std::size_t>(list.count + kGrowth) + 1);
  const std::string upper = ascii_upper(name);
  int32_t target = list.count;
  for (int32_t i = list.count - 1; i >= 1; --i) {
    auto& entry = list.entries[static_cast<std::size_t>(i)];
    if (!(upper < ascii_upper(entry.name))) break;
    list.entries[static_cast<std::size_t>(i) + 1] = entry;
    target = i;
  }
  return target;
}

}  // namespace

void define_datum_transform(DatumTransformRecord& record, std::string_view name,
                            std::string_view description, double dx, double dy, double dz,
                            double rx, double ry, double rz, double sc) {
  if (trim_blanks(name).empty()) return;
  record.name = std::string(name);
  record.description = std::string(description);
  cut_at_null_trimmed(record.description);
  record.dx = dx, record.dy = dy, record.dz = dz;
  record.rx = rx, record.ry = ry, record.rz = rz;
  record.sc = sc;
}

void compute_datum_parameters(double dx, double dy, double dz, double rx, double ry, double rz,
                              double sc, std::array<double, 32>& p) {
  constexpr double kPi = kestrine::base::pi_as_stored;
  constexpr double kArcSecond = kPi / 180 / 3600;
  const double x = rx * kArcSecond, y = ry * kArcSecond, z = rz * kArcSecond;
  const double sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y),
               sz = std::sin(z), cz = std::cos(z);
  p[0] = dx, p[1] = dy, p[2] = dz, p[3] = rx, p[4] = ry, p[5] = rz, p[6] = sc;
  p[7] = 1 + sc * 1e-6;
  p[8] = cy * cz, p[9] = cy * sz, p[10] = -sy;
  p[11] = sx * sy * cz - cx * sz, p[12] = cx * cz + sx * sy * sz, p[13] = sx * cy;
  p[14] = cx * sy * cz + sx * sz, p[15] = cx * sy * sz - sx * cz, p[16] = cx * cy;
}

void define_datum_block(DatumTransformRecord& r) {
  const auto define_datum = kestrine::qelmath::qelmath_calls().DEFINE_DATUM;
  if (!define_datum) throw std::runtime_error("the numerical library is not loaded");
  define_datum(&r.dx, &r.dy, &r.dz, &r.rx, &r.ry, &r.rz, &r.sc, r.parameters.data());
}

bool datum_transforms_equal(const DatumTransformRecord& a, const DatumTransformRecord& b) {
  const auto near = [](double u, double v, double tolerance) {
    return std::fabs(u - v) < tolerance;
  };
  return near(a.dx, b.dx, 0.01) && near(a.dy, b.dy, 0.01) && near(a.dz, b.dz, 0.01) &&
         near(a.rx, b.rx, 0.0001) && near(a.ry, b.ry, 0.0001) && near(a.rz, b.rz, 0.0001) &&
         near(a.sc, b.sc, 0.0001);
}

void invert_datum_transform(DatumTransformRecord& r) {
  try {
    define_datum_block(r);
    const auto p = r.parameters;  // the forward block, 1-based element k at p[k - 1]
    r.rx = -r.rx, r.ry = -r.ry, r.rz = -r.rz;
    // -M^T.D/s
    r.dx = -(p[8] * p[0] + p[11] * p[1] + p[14] * p[2]) / p[7];
    r.dy = -(p[9] * p[0] + p[12] * p[1] + p[15] * p[2]) / p[7];
    r.dz = -(p[10] * p[0] + p[13] * p[1] + p[16] * p[2]) / p[7];
    r.sc = (1 / (r.sc / 1000000 + 1) - 1) * 1000000;
    define_datum_block(r);
  } catch (const std::exception& e) {
    report("An error occurred while calculating the inverse datum transform for " + r.name + ": ",
           e);
  }
}

int32_t add_datum_transform(const DatumTransformRecord& record, int32_t& position) {
  position = -1;
  const std::string upper = ascii_upper(record.name);
  if (trim_blanks(record.name).empty() || upper == "NONE") return -1;
  try {
    DatumTransformList& list = datum_transforms();
    bool refused = false;
    int32_t target = merge_target(list, record, refused);
    if (refused) return -1;
    if (target == 0)
      target = insert_position(list, record.name);
    else
      drop_other_equal_entries(list, record, target);
    auto& entry = list.entries[static_cast<std::size_t>(target)];
    entry = record;
    define_datum_block(entry);
    const int32_t status = save_datum_transforms(target);
    position = target;
    return status;
  } catch (const std::exception& e) {
    report("An error occurred while adding the datum " + record.name + " to the list: ", e);
    position = -1;
    return -1;
  }
}

void create_default_datum_transforms() {
  try {
    DatumTransformList& list = datum_transforms();
    if (list.entries.size() < kFirstCapacity + 1) list.entries.resize(kFirstCapacity + 1);
    list.count = 2;
    list.entries[0] = none_entry();
    auto& agd84 = list.entries[1];
    define_datum_transform(agd84, "AGD84 to GDA 94", "AGD84 to GDA 94", -117.763, -51.51, 139.061,
                           -0.292, -0.443, -0.277, -0.191);
    auto& agd66 = list.entries[2];
    define_datum_transform(agd66, "AGD66 to GDA 94", "AGD66 to GDA 94", -117.808, -51.536, 137.784,
                           -0.303, -0.446, -0.234, -0.29);
    // The defaults carry their blocks like every added transform.
    define_datum_block(agd84);
    define_datum_block(agd66);
    save_datum_transforms(0);
    write_datum_transform_file(list.file);
  } catch (const std::exception& e) {
    report("An error occurred while creating the default datum: ", e);
  }
}

}  // namespace qelgrid::projections
