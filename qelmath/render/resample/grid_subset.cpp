#include "render/resample/grid_subset.h"

#include <algorithm>
#include <vector>

#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"

namespace qel::render {

bool copy_block(WorkGridInput& in, const GridBlock& block, ByteFile& out, OutputStatistics& stats) {
  const int32_t ne = block.columns(), nv = block.rows();
  std::vector<float> row(static_cast<size_t>(in.nc));
  const std::span<const float> part(row.data() + (block.c1 - 1), static_cast<size_t>(ne));
  for (int32_t i = 1; i <= nv; ++i) {
    if (!in.read_row(block.r1 + i - 1, row)) return false;
    const int64_t at = geosoft::HEADER_BYTES + stored_row(in.sense, nv, i) * ne * 4;
    if (!out.write_at(at, part.data(), part.size_bytes())) return false;
    stats.add(part);
  }
  return true;
}

int32_t grid_subset(const std::string& infile, const Ihdr& ih, const Dhdr& dh,
                    const std::string& outfile, GridWindow& w) {
  if (infile.empty() || outfile.empty()) return -1;
  WorkGridInput in;
  if (!in.open(to_path(infile), ih[ih::NX_OUT], ih[ih::NY_OUT], ih[ih::SENSE])) return -1;
  // Writing over the input would destroy the cells still to be copied.
  if (same_file(to_path(infile), to_path(outfile))) return -1;
  GridBlock block;
  if (select_block(in, dh, w, block) != 0) return -1;

  NewGridFile out;
  if (!out.create(to_path(outfile))) return -1;
  OutputStatistics stats(dh[dh::DUMMY]);
  if (!write_output_header(out.file(), block.columns(), block.rows(), ih[ih::SENSE], dh[dh::DX],
                           dh[dh::DY], dh[dh::X0] + (block.c1 - 1) * dh[dh::DX],
                           dh[dh::Y0] + (block.r1 - 1) * dh[dh::DY]) ||
      !copy_block(in, block, out.file(), stats) || !stats.write(out.file()))
    return -1;
  out.keep();
  return 0;
}

int32_t grid_load(const std::string& infile, const Ihdr& ih, std::span<float> values) {
  if (infile.empty()) return -1;
  const int64_t nc = std::max(ih[ih::NX], 0), nr = std::max(ih[ih::NY], 0);
  const int64_t cells = nc * nr;
  if (static_cast<int64_t>(values.size()) < cells) return -1;
  ByteFile f;
  if (!f.open(to_path(infile), ByteFile::Mode::Read)) return -1;
  if (cells == 0) return 0;
  return f.read_at(geosoft::HEADER_BYTES, values.data(), static_cast<size_t>(cells) * 4) ? 0 : -1;
}

}  // namespace qel::render
