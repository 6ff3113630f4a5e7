#include "import/readers/elrec/elrec_record_220_layout.h"

#include <stdexcept>
#include <string>

namespace orvex::import {

namespace {

constexpr int32_t kGroupBytes = 32;

void read_group(ElrecBinaryStream& in, Elrec220Record& r) {
  const std::vector<uint8_t> group = in.bytes(kGroupBytes);
  r.has_group = true;
  r.channel_byte = group[0];
  r.repeat_count = block_value<float>(group, 24);
  r.contact_resistance = block_value<float>(group, 28);
}

void read_date(ElrecBinaryStream& in, Elrec220Record& r) {
  r.date = in.value<double>();
  r.has_date = true;
}

}  // namespace

std::array<float, 12> Elrec220Record::coordinates() const {
  std::array<float, 12> c{};
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = block_value<float>(block, 12 + 4 * k);
  return c;
}

int32_t elrec_220_record_size(int32_t file_version, int32_t layout) {
  if (layout < 0 || layout > 3) return 0;
  int32_t size = 4 + Elrec220Record::kBlockBytes;
  if (file_version == 4 || layout > 0) size += kGroupBytes;
  if (layout >= 2) size += 16;
  if (layout == 3) size += 8;
  if (file_version == 3 || file_version == 4) size += 4;
  return size;
}

Elrec220Record read_elrec_220_record(ElrecBinaryStream& in, int32_t file_version) {
  Elrec220Record r;
  const int64_t start = in.position();
  r.array_code = in.value<int16_t>();
  r.layout = in.value<int16_t>();
  if (elrec_220_record_size(file_version, r.layout) == 0)
    throw std::runtime_error("The record at byte " + std::to_string(start + 1) +
                             " has the layout code " + std::to_string(r.layout) +
                             ", not one of 0 to 3");
  r.block = in.bytes(Elrec220Record::kBlockBytes);
  if (file_version == 4) {
    // Version 4 always carries the group and ends in four bytes; records are 284, 300
    // or 308 bytes long, as the public reader of these files takes them.
    read_group(in, r);
    if (r.layout >= 2) in.skip(16);
    if (r.layout == 3) read_date(in, r);
    in.skip(4);
    return r;
  }
  if (r.layout > 0) read_group(in, r);
  if (r.layout >= 2) in.skip(16);
  if (r.layout == 3) read_date(in, r);
  if (file_version == 3) in.skip(4);
  return r;
}

int32_t elrec_channel_number(uint8_t channel_byte) { return (channel_byte & 0x0F) + 1; }

}  // namespace orvex::import
