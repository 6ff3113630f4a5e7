#include <cmath>

#include "common/dummy_values.h"
#include "render/older_grid_render.h"
#include "render/work_grid_access.h"

namespace qel::render {

bool OlderGridRows::open(const std::string& name, const Ihdr& ih, const Dhdr& dh) {
  ih_ = ih;
  dummy_ = dh[dh::DUMMY];
  tolerance_ = dummy_tolerance(dummy_);
  const int64_t ne = ih[ih::NX], nv = ih[ih::NY];
  if (ne < 1 || nv < 1 || ih[ih::ELEMENT_SIZE] != 4) return false;
  // An input is only read: never created, and refused when shorter than its header says.
  if (!file_.open(to_path(name), ByteFile::Mode::Read)) return false;
  return file_.size() >= ih[ih::DATA_OFFSET] + ne * nv * 4;
}

bool OlderGridRows::read(int32_t row, std::vector<float>& values) {
  values.resize(static_cast<size_t>(ih_[ih::NX]));
  return file_.read_at(work_row_offset(ih_, row), values.data(), values.size() * 4);
}

bool OlderGridRows::is_dummy(float v) const {
  return !std::isfinite(v) || std::fabs(static_cast<double>(v) - dummy_) <= tolerance_;
}

}  // namespace qel::render
