#include "gridio/grid_rows.h"

#include <vector>

#include "gridio/geosoft_grid.h"
#include "gridio/formats/grid_driver.h"

namespace qel {

namespace {

int64_t row_offset(int32_t columns, int32_t row, int64_t bytes_per_value) {
  return geosoft::HEADER_BYTES + bytes_per_value * columns * (int64_t{row} - 1);
}

// Reads exactly `count` bytes or reports the end of the file.
int32_t read_exact(ByteFile& file, int64_t offset, void* data, size_t count) {
  if (offset < 0) return ROW_END_OF_FILE;
  return file.read_some_at(offset, data, count) == static_cast<int64_t>(count) ? 0
                                                                               : ROW_END_OF_FILE;
}

using Layout = gridio::ImageInterleave;

// The interleave the image's driver reads from its header; pixel by pixel otherwise.
Layout layout_of(const Ihdr& ihdr) {
  const gridio::GridDriver* driver = gridio::find_grid_driver(ihdr[ih::FORMAT]);
  return driver != nullptr && driver->interleave != nullptr ? driver->interleave(ihdr)
                                                            : Layout::Pixel;
}

}  // namespace

int32_t read_grid_row(ByteFile& file, const Ihdr& ihdr, int32_t row, std::span<float> values) {
  const int32_t nx = ihdr[ih::NX_OUT];
  if (nx < 1 || values.size() < static_cast<size_t>(nx)) return ROW_REFUSED;
  return read_exact(file, row_offset(nx, row, 4), values.data(), sizeof(float) * nx);
}

int32_t write_grid_row(ByteFile& file, const Ihdr& ihdr, int32_t row,
                       std::span<const float> values) {
  const int32_t nx = ihdr[ih::NX_OUT];
  if (nx < 1 || values.size() < static_cast<size_t>(nx)) return ROW_REFUSED;
  const int64_t offset = row_offset(nx, row, 4);
  if (offset < geosoft::HEADER_BYTES) return ROW_REFUSED;  // would overwrite the header
  return file.write_at(offset, values.data(), sizeof(float) * nx) ? 0 : ROW_WRITE_FAILED;
}

int32_t read_derivative_row(ByteFile& file, const Ihdr& ihdr, int32_t row, std::span<int16_t> first,
                            std::span<int16_t> second) {
  const int32_t nx = ihdr[ih::NX_OUT];
  const auto n = static_cast<size_t>(nx);
  if (nx < 1 || first.size() < n || second.size() < n) return ROW_REFUSED;
  const int64_t offset = row_offset(nx, row, 4);
  if (int32_t s = read_exact(file, offset, first.data(), sizeof(int16_t) * n); s != 0) return s;
  return read_exact(file, offset + 2 * int64_t{nx}, second.data(), sizeof(int16_t) * n);
}

int32_t read_byte_row(ByteFile& file, const Ihdr& ihdr, int32_t row,
                      const std::array<int32_t, 3>& bands,
                      const std::array<std::span<int16_t>, 3>& out) {
  const int64_t nx = ihdr[ih::NX_OUT];
  const int64_t ny = ihdr[ih::NY_OUT];
  const int32_t nbands = ihdr[ih::BANDS];
  const int64_t start = ihdr[ih::DATA_OFFSET];
  if (nx < 1) return ROW_REFUSED;
  for (const auto& o : out)
    if (!o.empty() && o.size() < static_cast<size_t>(nx)) return ROW_REFUSED;
  auto wanted = [&](int k) { return bands[k] >= 1 && bands[k] <= nbands && !out[k].empty(); };

  const Layout layout = layout_of(ihdr);
  int64_t length = nx * nbands;
  if (layout == Layout::PixelPadded) length = (length + 511) / 512 * 512;
  if (layout == Layout::BandSequential || layout == Layout::FileInterleaved) length = nx;
  std::vector<uint8_t> buf(length > 0 ? static_cast<size_t>(length) : 0);
  const int64_t row_start = start + (int64_t{row} - 1) * length;
  int32_t status = 0;

  if (layout == Layout::BandSequential) {
    for (int k = 0; k < 3; ++k) {
      if (!wanted(k)) continue;
      const int64_t at = start + ((bands[k] - 1) * ny + row - 1) * length;
      if (read_exact(file, at, buf.data(), buf.size()) != 0) status = ROW_END_OF_FILE;
      for (int64_t i = 0; i < nx; ++i) out[k][i] = buf[i];
    }
    return status;
  }
  // A short read leaves a negative status; the outputs get what the buffer holds.
  status = read_exact(file, row_start, buf.data(), buf.size());
  if (layout == Layout::FileInterleaved) {
    if (!out[0].empty())
      for (int64_t i = 0; i < nx; ++i) out[0][i] = buf[i];
    return status;
  }
  const bool line = layout == Layout::Line;
  auto sample = [&](int32_t band, int64_t i) -> int16_t {
    return buf[line ? (band - 1) * nx + i : i * nbands + (band - 1)];
  };
  for (int k = 0; k < 3; ++k) {
    if (!wanted(k)) continue;
    // A band asked for twice is copied from the output that already holds it.
    int from = -1;
    for (int j = 0; j < k && from < 0; ++j)
      if (bands[j] == bands[k] && wanted(j)) from = j;
    for (int64_t i = 0; i < nx; ++i) out[k][i] = from >= 0 ? out[from][i] : sample(bands[k], i);
  }
  return status;
}

}  // namespace qel
