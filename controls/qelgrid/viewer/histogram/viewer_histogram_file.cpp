#include "qelgrid/viewer/histogram/viewer_histogram_file.h"

#include "base/byte_order.h"
#include "base/replace_file.h"
#include "prompt/prompt.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace qelgrid::viewer {

namespace {

constexpr int16_t kVersion = 1;
constexpr std::size_t kTableOffset = 18;

struct HistogramFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The range and the table as a renderer can use them: a range with room between its ends
// (the read-out divides by it) and colour positions 1 to 4096 that never go down.
void check_histogram(const ViewerHistogram& h) {
  if (!(h.grmin < h.grmax) || !std::isfinite(h.grmin) || !std::isfinite(h.grmax))
    throw HistogramFileError("the histogram range is empty");
  int32_t previous = 1;
  for (int32_t v : h.cumulative) {
    if (v < previous || v > viewer_histogram_entries)
      throw HistogramFileError("the histogram table is not in order");
    previous = v;
  }
}

}  // namespace

std::string viewer_histogram_bytes(const ViewerHistogram& h) {
  kestrine::base::LittleEndianBytes out;
  out.u16(static_cast<uint16_t>(kVersion));
  out.f64(h.grmin);
  out.f64(h.grmax);
  for (int32_t i = 0; i < viewer_histogram_entries; ++i)
    out.u32(static_cast<uint32_t>(
        static_cast<size_t>(i) < h.cumulative.size() ? h.cumulative[static_cast<size_t>(i)] : 0));
  const auto& b = out.bytes();
  return std::string(b.begin(), b.end());
}

void write_viewer_histogram_file(const std::string& path, const ViewerHistogram& h,
                                 int32_t& status) {
  status = -1;
  if (!kestrine::base::replace_file_contents(path, viewer_histogram_bytes(h))) {
    kestrine::prompt::message_box("An error occurred while writing the histogram: the file " +
                                  path + " could not be written");
    return;
  }
  status = 0;
}

void read_viewer_histogram_file(const std::string& path, ViewerHistogram& h, int32_t& status) {
  status = -1;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HistogramFileError("the file " + path + " cannot be opened");
    std::string bytes(viewer_histogram_file_size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) throw HistogramFileError("the file " + path + " cannot be read");
    if (got < 2) throw HistogramFileError("the file holds no version");
    if (kestrine::base::load_little_endian<int16_t>(bytes.data()) != kVersion) {
      kestrine::prompt::message_box(
          "This histogram file is not the correct format for a non-raster file");
      return;
    }
    if (got < viewer_histogram_file_size)
      throw HistogramFileError("the file holds " + std::to_string(got) + " bytes, not " +
                               std::to_string(viewer_histogram_file_size));
    // Read whole and checked before anything of the viewer's histogram changes.
    ViewerHistogram read;
    read.grmin = kestrine::base::load_little_endian<double>(bytes.data() + 2);
    read.grmax = kestrine::base::load_little_endian<double>(bytes.data() + 10);
    read.cumulative.resize(viewer_histogram_entries);
    for (size_t i = 0; i < read.cumulative.size(); ++i)
      read.cumulative[i] =
          kestrine::base::load_little_endian<int32_t>(bytes.data() + kTableOffset + 4 * i);
    check_histogram(read);
    h = std::move(read);
    status = 0;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while reading the histogram file: ") + e.what());
  }
}

}  // namespace qelgrid::viewer
