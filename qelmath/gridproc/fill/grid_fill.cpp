#include "gridproc/fill/grid_fill.h"

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/header_reader.h"
#include "gridproc/extension/grid_extension.h"
#include "gridproc/fill/mipmap_fill.h"

namespace qel::gridproc {

namespace {

GridFillResult fill_by_pyramid(const gridio::GridHeader& header, std::string_view input,
                               const std::filesystem::path& output) {
  MipmapRequest q;
  q.input = to_path(std::string(input));
  q.ihdr = header.ihdr;
  q.dhdr = header.dhdr;
  q.nx = header.ihdr[ih::NX];
  q.ny = header.ihdr[ih::NY];
  q.output = output;
  const MipmapResult r = mipmap_fill(q);
  GridFillResult result;
  result.status = r.status;
  if (r.status != 0) return result;
  // The output header carries the filled grid's range, as the extension's does.
  ByteFile out;
  const auto written = output.empty() ? q.input : output;
  if (!out.open(written, ByteFile::Mode::Update) || !geosoft::write_range(out, r.zmin, r.zmax) ||
      !out.flush()) {
    result.status = MIPMAP_FILE_FAILED;
    return result;
  }
  result.zmin = r.zmin;
  result.zmax = r.zmax;
  result.filled = r.filled;
  return result;
}

GridFillResult fill_by_extension(const gridio::GridHeader& header, std::string_view input,
                                 const std::filesystem::path& output, int32_t npass) {
  GridFillResult result;
  ByteFile file;
  if (!file.open(to_path(std::string(input)), ByteFile::Mode::Read)) {
    result.status = FILL_INPUT_UNOPENED;
    return result;
  }
  ExtensionRequest q;
  q.kx = header.ihdr[ih::SENSE];
  q.ne = q.nex = header.ihdr[ih::NX];
  q.nv = q.nvx = header.ihdr[ih::NY];
  q.x_west = header.dhdr[dh::X0];
  q.y_south = header.dhdr[dh::Y0];
  q.de = header.dhdr[dh::DX];
  q.dv = header.dhdr[dh::DY];
  q.npass = npass;
  q.mode = 0;
  q.output = output;
  float zfill = DUMMY_R4;  // the mean of the valid input
  const ExtensionResult r = extend_grid(file, q, zfill);
  result.status = r.status;
  if (r.status == 0) {
    result.zmin = r.zmin;
    result.zmax = r.zmax;
    result.filled = r.filled;
  }
  return result;
}

}  // namespace

GridFillResult fill_grid_file(std::string_view input, const std::filesystem::path& output,
                              int32_t method, int32_t npass) {
  gridio::GridHeader header;
  const int32_t status = gridio::read_grid_header(input, header);
  if (status < 0) {
    GridFillResult result;
    result.status = status;
    return result;
  }
  return method != 0 ? fill_by_pyramid(header, input, output)
                     : fill_by_extension(header, input, output, npass);
}

}  // namespace qel::gridproc
