#include "gridops/grid_clone.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridio/grid_output.h"
#include "gridio/header_reader.h"

namespace qel {

namespace {

// Stored rows of a Geosoft grid, uncompressed, cells of 1, 2 or 4 bytes from byte 513.
bool copyable(const Ihdr& ih) {
  const int32_t es = ih[ih::ELEMENT_SIZE];
  const int32_t sense = ih[ih::SENSE];
  const bool by_rows = sense == 1 || sense == -2;
  return ih[ih::FORMAT] == GRID_FORMAT_GEOSOFT && ih[ih::DATA_OFFSET] == geosoft::HEADER_BYTES &&
         (es == 1 || es == 2 || es == 4) && by_rows;
}

// One row of the fill value in the clone's element type.
std::vector<uint8_t> fill_row(int32_t ne, int32_t es, int32_t option) {
  std::vector<uint8_t> row(static_cast<size_t>(ne) * static_cast<size_t>(es), 0);
  if (option == CLONE_ZEROS) return row;
  for (size_t at = 0; at < row.size(); at += static_cast<size_t>(es)) {
    if (es == 2) {
      std::memcpy(row.data() + at, &geosoft::DUMMY_I2, sizeof geosoft::DUMMY_I2);
    } else {
      std::memcpy(row.data() + at, &DUMMY_R4, sizeof DUMMY_R4);
    }
  }
  return row;
}

}  // namespace

int32_t clone_grid(std::string_view infile, const std::string& out_name, int32_t option) {
  gridio::GridHeader src;
  const int32_t status = gridio::read_grid_header(infile, src);
  if (status < 0) return status;
  const Ihdr& ih = src.ihdr;
  const Dhdr& dh = src.dhdr;
  const bool copy = option == CLONE_COPY;
  if (copy && !copyable(ih)) return -1;

  geosoft::Header h;
  h.ne = ih[ih::NX];
  h.nv = ih[ih::NY];
  h.kx = ih[ih::SENSE];
  if (h.ne < 1 || h.nv < 1) return -1;
  // A copy keeps the source's cells as stored. A filled clone holds signed 2-byte
  // integers when the source has 2-byte cells and 4-byte reals otherwise, and its header
  // says so, so that its dummies read back as dummies.
  if (copy) {
    h.es = ih[ih::ELEMENT_SIZE];
    h.sf = ih[ih::NUMBER_TYPE];
  } else if (std::abs(ih[ih::ELEMENT_SIZE]) == 2) {
    h.es = 2;
    h.sf = 1;
  } else {
    h.es = 4;
    h.sf = 2;
  }
  h.x0 = dh[dh::X0];
  h.y0 = dh[dh::Y0];
  h.de = dh[dh::DX];
  h.dv = dh[dh::DY];
  h.zbase = dh[dh::BASE];
  h.zmult = dh[dh::MULT];
  h.prcs = 0;
  h.zmin = static_cast<float>(dh[dh::ZMIN]);
  h.zmax = static_cast<float>(dh[dh::ZMAX]);
  h.zmed = h.zmean = static_cast<float>(dh[dh::MEAN]);

  const std::filesystem::path in = to_path(std::string(infile));
  const std::filesystem::path out = output_grid_name(out_name);
  if (same_file(in, out)) return -1;

  ByteFile source;
  const size_t row_bytes = static_cast<size_t>(h.ne) * static_cast<size_t>(h.es);
  const size_t total = row_bytes * static_cast<size_t>(h.nv);
  if (copy) {
    if (!source.open(in, ByteFile::Mode::Read)) return -1;
    if (source.size() < geosoft::HEADER_BYTES + static_cast<int64_t>(total)) return -1;
  }

  NewGridFile dst;
  if (!dst.create(out) || !geosoft::write_header(dst.file(), h)) return -1;

  if (auto whole = try_alloc_work<uint8_t>(total)) {
    if (copy) {
      if (!source.read_at(geosoft::HEADER_BYTES, whole.get(), total)) return -1;
    } else {
      const std::vector<uint8_t> row = fill_row(h.ne, h.es, option);
      for (int32_t k = 0; k < h.nv; ++k) std::copy(row.begin(), row.end(), &whole[k * row_bytes]);
    }
    if (!dst.file().write_at(geosoft::HEADER_BYTES, whole.get(), total)) return -1;
  } else {
    std::vector<uint8_t> row = fill_row(h.ne, h.es, option);
    for (int32_t k = 0; k < h.nv; ++k) {
      const int64_t at = geosoft::file_row_offset(h, k);
      if (copy && !source.read_at(at, row.data(), row_bytes)) return -1;
      if (!dst.file().write_at(at, row.data(), row_bytes)) return -1;
    }
  }
  dst.keep();
  return 0;
}

}  // namespace qel
