#include "gridops/resample_support.h"

#include <cmath>
#include <vector>

#include "common/grid_header.h"
#include "common/work_memory.h"

namespace qel::resample {

namespace fs = std::filesystem;

bool GridNodes::open(const fs::path& path, int32_t es, int32_t sense, int32_t columns,
                     int32_t rows) {
  es_ = es == 2 ? 2 : 4;
  sense_ = sense;
  nc_ = columns;
  nr_ = rows;
  if (nc_ < 2 || nr_ < 2) return false;
  if (!file_.open(path, ByteFile::Mode::Read)) return false;
  const int64_t needed = geosoft::HEADER_BYTES + int64_t{nc_} * nr_ * es_;
  return file_.size() >= needed;
}

bool GridNodes::load() {
  const size_t n = static_cast<size_t>(nc_) * static_cast<size_t>(nr_);
  void* data = nullptr;
  if (es_ == 4) {
    values4_ = try_alloc_work<float>(n);
    data = values4_.get();
  } else {
    values2_ = try_alloc_work<int16_t>(n);
    data = values2_.get();
  }
  in_memory_ = data != nullptr;
  if (!in_memory_) return true;
  return file_.read_at(geosoft::HEADER_BYTES, data, n * static_cast<size_t>(es_));
}

float GridNodes::node(int32_t column, int32_t row) const {
  if (column < 0 || column >= nc_ || row < 0 || row >= nr_) return DUMMY_R4;
  const size_t n = in_memory_ ? static_cast<size_t>(nc_) * static_cast<size_t>(nr_) : 0;
  return geosoft::element_value(column, row, es_, sense_, in_memory_, &file_, nc_, nr_,
                                std::span<const float>(values4_.get(), values4_ ? n : 0),
                                std::span<const int16_t>(values2_.get(), values2_ ? n : 0));
}

namespace {

bool valid_corner(float v) { return v > -1.0E30f; }

// Truncation toward zero of a node coordinate; nullopt-like -1 covers everything that
// lies before node 0 or is not a number, `limit` everything at or past the last node.
int32_t node_index(double u, int32_t limit) {
  if (!(u > -1.0)) return -1;
  if (!(u < static_cast<double>(limit))) return limit;
  return static_cast<int32_t>(std::trunc(u));
}

}  // namespace

float bilinear_value(const GridNodes& nodes, double u, double v) {
  const int32_t nc = nodes.columns(), nr = nodes.rows();
  int32_t c = node_index(u, nc), r = node_index(v, nr);
  if (c < 0 || c >= nc || r < 0 || r >= nr) return DUMMY_R4;
  float fx = static_cast<float>(u - c);
  float fy = static_cast<float>(v - r);
  const float w = nodes.node(c, r);
  if (!(w > DUMMY_R4)) return w;
  // A point on a node is that node's value, whatever the rest of its cell holds.
  if (fx == 0.0f && fy == 0.0f) return w;
  if (c == nc - 1) --c, fx += 1.0f;
  if (r == nr - 1) --r, fy += 1.0f;
  float a = nodes.node(c, r), b = nodes.node(c + 1, r);
  float cc = nodes.node(c, r + 1), d = nodes.node(c + 1, r + 1);
  const int missing = !valid_corner(a) + !valid_corner(b) + !valid_corner(cc) + !valid_corner(d);
  if (missing > 1) return DUMMY_R4;
  if (!valid_corner(a)) a = cc - (d - b);
  if (!valid_corner(b)) b = d - (cc - a);
  if (!valid_corner(cc)) cc = a + (d - b);
  if (!valid_corner(d)) d = b + (cc - a);
  return (1.0f - fy) * ((1.0f - fx) * a + fx * b) + fy * ((1.0f - fx) * cc + fx * d);
}

int16_t short_cell(float v) {
  if (!(v >= -32767.0f)) return geosoft::DUMMY_I2;
  if (v > 32766.0f) return 32766;
  return static_cast<int16_t>(std::trunc(v));
}

bool RowWriter::create(const fs::path& path, const geosoft::Header& header) {
  header_ = header;
  header_.es = header.es == 2 ? 2 : 4;
  if (header_.es == 2) {
    shorts_ = std::make_unique<int16_t[]>(static_cast<size_t>(std::max(header_.ne, 0)));
  }
  return out_.create(path) && geosoft::write_header(out_.file(), header_);
}

bool RowWriter::write_row(int32_t row, std::span<const float> values) {
  const auto ne = static_cast<size_t>(header_.ne);
  if (values.size() < ne) return false;
  const int32_t record = geosoft::file_row_of(header_.kx == 1 ? 1 : -2, header_.nv, row);
  const int64_t at = geosoft::file_row_offset(header_, record);
  bool ok;
  if (header_.es == 2) {
    for (size_t i = 0; i < ne; ++i) shorts_[i] = short_cell(values[i]);
    ok = out_.file().write_at(at, shorts_.get(), ne * sizeof(int16_t));
  } else {
    ok = out_.file().write_at(at, values.data(), ne * sizeof(float));
  }
  row_pause();
  return ok;
}

bool RowWriter::finish() {
  out_.keep();
  return true;
}

}  // namespace qel::resample
