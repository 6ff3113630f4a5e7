#include "gridproc/extension/extension_grid.h"

#include <algorithm>

#include "gridio/geosoft_grid.h"

namespace qel::gridproc {

int64_t row_offset(int32_t nex, int32_t r) {
  return geosoft::HEADER_BYTES + int64_t{r} * nex * int64_t{sizeof(float)};
}

bool ExtensionGrid::load(int32_t r, std::span<float> to) const {
  if (in_memory_) {
    const auto row = cells_.subspan(static_cast<size_t>(r) * static_cast<size_t>(nex_),
                                    static_cast<size_t>(nex_));
    std::copy(row.begin(), row.end(), to.begin());
    return true;
  }
  return file_->read_at(row_offset(nex_, r), to.data(), to.size_bytes());
}

std::span<float> ExtensionGrid::edit(int32_t r, std::span<const float> from) {
  if (in_memory_) {
    return cells_.subspan(static_cast<size_t>(r) * static_cast<size_t>(nex_),
                          static_cast<size_t>(nex_));
  }
  std::copy(from.begin(), from.end(), cells_.begin());
  return cells_;
}

bool ExtensionGrid::commit(int32_t r, bool changed) {
  if (in_memory_ || !changed) return true;
  return file_->write_at(row_offset(nex_, r), cells_.data(), cells_.size_bytes());
}

bool ExtensionGrid::write_all() const {
  return file_->write_at(geosoft::HEADER_BYTES, cells_.data(), cells_.size_bytes());
}

}  // namespace qel::gridproc
