#include "gridio/text/file_units.h"

#include <system_error>

#include "common/byte_file.h"

namespace qel {
namespace fs = std::filesystem;

int32_t open_existing_on_unit(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::is_directory(path, ec)) return -1;
  auto& units = UnitTable::instance();
  const int32_t unit = units.free_unit();
  if (unit < 0) return -1;
  if (units.open(unit, path, ByteFile::Mode::Update)) return unit;
  if (units.open(unit, path, ByteFile::Mode::Read)) return unit;
  return -1;
}

int32_t create_on_unit_zero(const fs::path& path) {
  return UnitTable::instance().open(kCreateUnit, path, ByteFile::Mode::Create) ? 0 : -1;
}

void close_unit(int32_t unit) { UnitTable::instance().close(unit); }

}  // namespace qel
