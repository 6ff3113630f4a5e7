// The driver records in the order of the format table.
#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

namespace {
#define QEL_DRIVER_ENTRY(name, code, driver) &driver,
constexpr const GridDriver* kDrivers[] = {QEL_GRID_FORMATS(QEL_DRIVER_ENTRY)};
#undef QEL_DRIVER_ENTRY
#define QEL_DRIVER_CODE(name, code, driver) name,
constexpr int32_t kCodes[] = {QEL_GRID_FORMATS(QEL_DRIVER_CODE)};
#undef QEL_DRIVER_CODE
}  // namespace

std::span<const GridDriver* const> grid_drivers() { return kDrivers; }

std::span<const int32_t> grid_driver_codes() { return kCodes; }

const GridDriver* find_grid_driver(int32_t code) {
  for (const GridDriver* d : kDrivers)
    if (d->format.code == code) return d;
  return nullptr;
}

}  // namespace qel::gridio

namespace qel {

const GridFormatInfo* find_grid_format(int32_t code) {
  const gridio::GridDriver* d = gridio::find_grid_driver(code);
  return d != nullptr ? &d->format : nullptr;
}

bool is_image_format(int32_t code) {
  const gridio::GridDriver* d = gridio::find_grid_driver(code);
  return d != nullptr && d->image;
}

}  // namespace qel
