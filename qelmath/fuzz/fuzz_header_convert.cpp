// Any file, under any of the names the header reader recognises, through the header
// reader and the conversion to the working grid. The first byte picks the name; for
// formats kept in two files the next two bytes give the length of the first of them and
// the rest of the input is its companion. New names go at the end, so that the seeds of
// the names before them keep their file.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_file.h"

namespace {

struct Name {
  const char* file;       // the name passed to the reader
  const char* companion;  // a second file it reads, or nullptr
  const char* first;      // which of the two the input's first part fills
};

const Name kNames[] = {
    {"grid.grd", nullptr, nullptr},       {"grid.gxf", nullptr, nullptr},
    {"grid.asc", nullptr, nullptr},       {"grid.dat", nullptr, nullptr},
    {"grid.nc", nullptr, nullptr},        {"grid.txt", nullptr, nullptr},
    {"N45E006.hgt", nullptr, nullptr},    {"grid.tif", nullptr, nullptr},
    {"grid.bmp", nullptr, nullptr},       {"grid", nullptr, nullptr},
    {"grid.ers", "grid", "grid.ers"},     {"grid.bil", "grid.hdr", "grid.hdr"},
    {"grid.bip", "grid.hdr", "grid.hdr"}, {"grid.flt", "grid.hdr", "grid.hdr"},
    {"grid.pix", nullptr, nullptr},       {"grid.bgd", nullptr, nullptr},
    {"tile.dt1", nullptr, nullptr},       {"S30E145.ga", nullptr, nullptr},
    {"S30E145.dg", nullptr, nullptr},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const Name& n = kNames[data[0] % std::size(kNames)];
  qel::fuzz::clear_work_folder();
  if (n.companion == nullptr) {
    qel::fuzz::write_input(n.file, data + 1, size - 1);
  } else {
    size_t first = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
    if (first > size - 3) first = size - 3;
    const std::string other = std::string(n.first) == n.file ? n.companion : n.file;
    qel::fuzz::write_input(n.first, data + 3, first);
    qel::fuzz::write_input(other, data + 3 + first, size - 3 - first);
  }
  const std::string file = (qel::fuzz::work_folder() / n.file).string();
  qel::fuzz::read_and_convert(file);
  return 0;
}
