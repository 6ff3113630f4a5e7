#include "qelgrid/export/binary_values.h"

namespace qelgrid::gridexport {

namespace {

void put_singles(kestrine::base::LittleEndianBytes& b, const GridRow& row) {
  for (const float v : row.values) b.f32(v);
}

}  // namespace

void write_sampled_singles(GridOutputFile& file, const OutputGrid&, const GridRow& row) {
  kestrine::base::LittleEndianBytes b;
  put_singles(b, row);
  file.write(b.view());
}

void write_framed_singles(GridOutputFile& file, const OutputGrid&, const GridRow& row) {
  kestrine::base::LittleEndianBytes b;
  const auto bytes = static_cast<int32_t>(row.values.size() * 4);
  b.i32(bytes);
  put_singles(b, row);
  b.i32(bytes);
  file.write(b.view());
}

}  // namespace qelgrid::gridexport
