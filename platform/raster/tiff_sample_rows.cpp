#include "raster/tiff_sample_rows.h"

#include <cmath>
#include <string>

namespace kestrine::raster {
namespace {

constexpr uint32_t kUnsigned = 1, kSigned = 2, kFloat = 3;

}  // namespace

TiffSampleRows::TiffSampleRows(TiffFileBytes& file, const TiffLayout& layout)
    : file_(file), layout_(layout) {
  file_.set_little_endian(layout.little_endian);
  if (layout.compression != 1)
    throw TiffUnsupported("The TIFF file is compressed (compression " +
                          std::to_string(layout.compression) +
                          "); only uncompressed data files can be converted.");
  if (layout.tiled || layout.strip_offsets.empty())
    throw TiffUnsupported(
        "The TIFF file is stored in tiles; only files stored in strips "
        "can be converted.");
  if (layout.samples_per_pixel != 1)
    throw TiffUnsupported("The TIFF file holds " + std::to_string(layout.samples_per_pixel) +
                          " samples per pixel; only one band can be converted.");
  const uint32_t bits = layout.bits_per_sample[0];
  const uint32_t format = layout.sample_format;
  const bool integer =
      (format == kUnsigned || format == kSigned) && (bits == 8 || bits == 16 || bits == 32);
  const bool real = format == kFloat && (bits == 32 || bits == 64);
  if (!integer && !real)
    throw TiffUnsupported("The TIFF file's samples (" + std::to_string(bits) +
                          " bits, sample format " + std::to_string(format) +
                          ") cannot be converted.");
  bytes_ = bits / 8;
  rows_per_strip_ = layout.rows_per_strip;
  if (rows_per_strip_ < 1 || rows_per_strip_ > layout.height) rows_per_strip_ = layout.height;
}

void TiffSampleRows::read(uint32_t row, uint32_t first, uint32_t count, std::vector<double>& out) {
  const uint64_t row_bytes = uint64_t{layout_.width} * bytes_;
  if (uint64_t{first} + count > layout_.width || row >= layout_.height)
    throw TiffDamaged("A row or column beyond the image was asked for.");
  const size_t strip = row / rows_per_strip_;
  if (strip >= layout_.strip_offsets.size() || strip >= layout_.strip_byte_counts.size())
    throw TiffDamaged("The file holds too few strips for its rows.");
  const uint64_t within = uint64_t{row % rows_per_strip_} * row_bytes;
  if (within + row_bytes > layout_.strip_byte_counts[strip])
    throw TiffDamaged("A strip is shorter than its rows.");
  const uint64_t n = uint64_t{count} * bytes_;
  buffer_.resize(static_cast<size_t>(n));
  file_.read_into(layout_.strip_offsets[strip] + within + uint64_t{first} * bytes_, n,
                  buffer_.data(), "strip offsets");
  out.resize(count);
  const uint8_t* p = buffer_.data();
  const bool is_signed = layout_.sample_format == kSigned;
  for (uint32_t i = 0; i < count; ++i, p += bytes_) {
    double v = 0;
    if (layout_.sample_format == kFloat) {
      v = bytes_ == 4 ? double(file_.f32(p)) : file_.f64(p);
    } else if (bytes_ == 1) {
      v = is_signed ? double(static_cast<int8_t>(*p)) : double(*p);
    } else if (bytes_ == 2) {
      const uint16_t u = file_.u16(p);
      v = is_signed ? double(static_cast<int16_t>(u)) : double(u);
    } else {
      const uint32_t u = file_.u32(p);
      v = is_signed ? double(static_cast<int32_t>(u)) : double(u);
    }
    out[i] = v;
  }
}

double TiffSampleRows::in_sample_type(double nodata) const {
  // Beyond the float range no float sample can equal it.
  constexpr double kFloatLimit = 3.4028235677973366e38;
  if (layout_.sample_format == kFloat && bytes_ == 4 && std::fabs(nodata) <= kFloatLimit)
    return double(static_cast<float>(nodata));
  return nodata;
}

}  // namespace kestrine::raster
