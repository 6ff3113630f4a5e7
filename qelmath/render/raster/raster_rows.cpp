#include "render/raster/raster_rows.h"

#include <algorithm>

#include "common/abi.h"

namespace qel::render {

std::string pci_band_file(std::span<const char> htext, int32_t band) {
  const size_t at = 512 * static_cast<size_t>(band - 1) + 64;
  if (band < 1 || at + 64 > htext.size()) return {};
  std::string s(htext.data() + at, 64);
  std::replace(s.begin(), s.end(), '\0', ' ');
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool RasterRows::open(const RasterSource& src, std::span<const int32_t> bands) {
  ih_ = src.ih;
  ne_ = ih_[ih::NX], nv_ = ih_[ih::NY], nb_ = ih_[ih::BANDS];
  if (ne_ < 1 || nv_ < 1 || nb_ < 1) return false;
  bands_.assign(bands.begin(), bands.end());
  // A band outside the raster would read past the row.
  for (int32_t b : bands_)
    if (b < 1 || b > nb_) return false;
  const int32_t fmt = ih_[ih::FORMAT];
  pci_ = fmt == kFormatPci;
  interleave_ = pci_ ? ih_[ih::ELEMENT_SIZE] : 0;
  planar_ = pci_ && interleave_ >= 1 && interleave_ <= 3;
  band_lines_ = fmt == 1 || fmt == 5;
  const int64_t n = static_cast<int64_t>(ne_) * nb_;
  row_bytes_ = pci_ && !planar_ ? (n + 511) / 512 * 512 : planar_ ? ne_ : n;

  std::vector<std::string> names;
  if (planar_ && interleave_ == 3) {
    for (int32_t b : bands_) {
      const std::string name = pci_band_file(src.htext, b);
      if (name.empty()) return false;
      names.push_back(name);
    }
  } else {
    names.push_back(src.file);
  }
  files_.clear();
  file_of_.clear();
  std::vector<std::string> opened;
  for (const std::string& name : names) {
    auto it = std::find(opened.begin(), opened.end(), name);
    if (it == opened.end()) {
      ByteFile f;
      if (!f.open(to_path(name), ByteFile::Mode::Read)) return false;
      files_.push_back(std::move(f));
      opened.push_back(name);
      it = opened.end() - 1;
    }
    file_of_.push_back(static_cast<size_t>(it - opened.begin()));
  }
  // Every band of a single-file raster comes from that file.
  file_of_.resize(std::max(bands_.size(), file_of_.size()), 0);
  const size_t planes = planar_ ? bands_.size() : 1;
  row_.assign(static_cast<size_t>(row_bytes_) * planes, 0);
  return true;
}

bool RasterRows::read_plane(int32_t t, size_t k) {
  const int64_t base = ih_[ih::DATA_OFFSET];
  const int64_t b = bands_[k];
  int64_t pos = 0;
  if (interleave_ == 3)
    pos = static_cast<int64_t>(ne_) * (t - 1);
  else if (interleave_ == 2)
    pos = base + static_cast<int64_t>(ne_) * ((b - 1) * nv_ + t - 1);
  else
    pos = base + static_cast<int64_t>(ne_) * ((t - 1) * static_cast<int64_t>(nb_) + b - 1);
  return files_[file_of_[k]].read_at(pos, row_.data() + k * static_cast<size_t>(ne_),
                                     static_cast<size_t>(ne_));
}

bool RasterRows::read(int32_t t) {
  if (t < 1 || t > nv_) return false;
  if (planar_) {
    for (size_t k = 0; k < bands_.size(); ++k)
      if (!read_plane(t, k)) return false;
    return true;
  }
  const int64_t pos = ih_[ih::DATA_OFFSET] + row_bytes_ * (t - 1);
  // The last PCI row may end before its padding.
  const int64_t need = pci_ ? static_cast<int64_t>(ne_) * nb_ : row_bytes_;
  const int64_t got = files_[0].read_some_at(pos, row_.data(), static_cast<size_t>(row_bytes_));
  return got >= need;
}

uint8_t RasterRows::sample(int32_t c, size_t k) const {
  if (planar_) return row_[k * static_cast<size_t>(ne_) + static_cast<size_t>(c - 1)];
  const int64_t b = bands_[k];
  const int64_t at =
      band_lines_ ? (b - 1) * ne_ + c - 1 : static_cast<int64_t>(c - 1) * nb_ + b - 1;
  return row_[static_cast<size_t>(at)];
}

}  // namespace qel::render
