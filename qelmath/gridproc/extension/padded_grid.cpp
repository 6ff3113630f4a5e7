#include "gridproc/extension/padded_grid.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridio/header_reader.h"
#include "gridproc/cell_values.h"
#include "gridproc/detrend/grid_trend_removal.h"
#include "gridproc/extension/grid_extension.h"
#include "gridproc/extension/padded_grid_v1.h"
#include "gridproc/fill/mipmap_fill.h"

namespace qel::gridproc {

namespace {

// The input's placement in the padded grid, from its header: false unless it is a
// plain single-precision grid, whose rows are read at the positions its header gives
// (the driver converts any other form first).
bool read_placement(const PaddedGridRequest& q, ExtensionRequest& in) {
  gridio::GridHeader header;
  if (gridio::read_grid_header(q.input, header) < 0) return false;
  const Ihdr& ih = header.ihdr;
  if (ih[ih::FORMAT] != GRID_FORMAT_GEOSOFT || ih[ih::DATA_OFFSET] != geosoft::HEADER_BYTES ||
      ih[ih::ELEMENT_SIZE] != 4 || ih[ih::NUMBER_TYPE] != 2 || ih[ih::NX] < 1 || ih[ih::NY] < 1)
    return false;
  in.kx = ih[ih::SENSE];
  in.ne = ih[ih::NX];
  in.nv = ih[ih::NY];
  in.x_west = header.dhdr[dh::X0];
  in.y_south = header.dhdr[dh::Y0];
  in.de = header.dhdr[dh::DX];
  in.dv = header.dhdr[dh::DY];
  in.nex = q.nxp;
  in.nvx = q.nyp;
  in.offx = q.px;
  in.offy = q.py;
  in.output = q.output;
  return true;
}

// The statistics and processing fields carry the plane, the average and the mode.
geosoft::Header padded_header(const ExtensionRequest& in, const PaddedGridRequest& q) {
  geosoft::Header h = placed_grid_header(in);
  h.zmin = q.cx;
  h.zmax = q.cy;
  h.zmed = q.c0;
  h.zmean = q.average;
  h.prcs = q.extension_mode;
  return h;
}

// The padded grid: whole in memory (row 0 the southern row), or in its file with one
// row held at a time. Rows are numbered from the south, 0-based.
class PaddedRows {
 public:
  PaddedRows(ByteFile& file, int32_t nxp, int32_t nyp, int32_t sense)
      : file_(file), nxp_(nxp), nyp_(nyp), sense_(sense) {
    whole_ = try_alloc_work<float>(static_cast<size_t>(nxp) * static_cast<size_t>(nyp));
    if (!whole_) buffer_.resize(static_cast<size_t>(nxp));
  }

  bool in_memory() const { return whole_ != nullptr; }
  std::span<float> whole() const {
    return {whole_.get(), static_cast<size_t>(nxp_) * static_cast<size_t>(nyp_)};
  }

  // Row r to change: the grid's own row in memory, else the buffer read from the file.
  bool load(int32_t r, std::span<float>& row) {
    if (in_memory()) {
      row = whole().subspan(static_cast<size_t>(r) * static_cast<size_t>(nxp_),
                            static_cast<size_t>(nxp_));
      return true;
    }
    row = buffer_;
    return file_.read_at(offset(r), row.data(), row.size_bytes());
  }
  // Row r as it stands (from load, or filled by the caller) into the file.
  bool store(int32_t r, std::span<const float> row) {
    return file_.write_at(offset(r), row.data(), row.size_bytes());
  }
  // The row buffer of row mode.
  std::span<float> scratch() { return buffer_; }

 private:
  int64_t offset(int32_t r) const {
    return geosoft::element_position(sense_, geosoft::HEADER_BYTES, 4, nxp_, nyp_, r + 1, 1) - 1;
  }

  ByteFile& file_;
  int32_t nxp_, nyp_, sense_;
  std::unique_ptr<float[]> whole_;
  std::vector<float> buffer_;
};

// Every cell of the file exists as a dummy; then each input row holding a valid value
// goes to its place (rows without one stay dummy).
bool place_input(ByteFile& input, const ExtensionRequest& in, const PaddedGridRequest& q,
                 PaddedRows& grid) {
  const std::vector<float> dummies(static_cast<size_t>(q.nxp), DUMMY_R4);
  if (grid.in_memory()) std::fill(grid.whole().begin(), grid.whole().end(), DUMMY_R4);
  for (int32_t r = 0; r < q.nyp; ++r) {
    if (!grid.store(r, dummies)) return false;
  }
  std::vector<float> cells(static_cast<size_t>(in.ne));
  for (int32_t r = 0; r < in.nv; ++r) {
    const int64_t at =
        geosoft::element_position(in.kx, geosoft::HEADER_BYTES, 4, in.ne, in.nv, r + 1, 1) - 1;
    if (!input.read_at(at, cells.data(), cells.size() * sizeof(float))) return false;
    std::span<float> row;
    if (grid.in_memory()) {
      if (!grid.load(r + q.py, row)) return false;
    } else {
      row = grid.scratch();
      std::copy(dummies.begin(), dummies.end(), row.begin());
    }
    bool any = false;
    for (size_t i = 0; i < cells.size(); ++i) {
      const float v = sanitized(cells[i]);
      if (!is_valid(v)) continue;
      row[i + static_cast<size_t>(q.px)] = v;
      any = true;
    }
    if (any && !grid.store(r + q.py, row)) return false;
  }
  return true;
}

bool remove_trend(ByteFile& out, const ExtensionRequest& in, const PaddedGridRequest& q,
                  PaddedRows& grid) {
  TrendWindow w;
  w.nc = in.ne;
  w.nr = in.nv;
  w.dx = in.de;
  w.dy = in.dv;
  w.sense = in.kx;
  w.nx = q.nxp;
  w.ny = q.nyp;
  w.ic = q.px;
  w.ir = q.py;
  const std::span<float> cells = grid.in_memory() ? grid.whole() : grid.scratch();
  return grdext_remove_trend(&out, w, grid.in_memory(), cells, Plane{q.c0, q.cx, q.cy},
                             q.extension_mode);
}

MipmapRequest fill_request(const ExtensionRequest& in, const PaddedGridRequest& q,
                           PaddedRows& grid) {
  const geosoft::Header h = padded_header(in, q);
  MipmapRequest m;
  m.input = q.output;
  m.ihdr[ih::FORMAT] = GRID_FORMAT_GEOSOFT;
  m.ihdr[ih::DATA_OFFSET] = static_cast<int32_t>(geosoft::HEADER_BYTES);
  m.ihdr[ih::ELEMENT_SIZE] = 4;
  m.ihdr[ih::NUMBER_TYPE] = 2;
  m.ihdr[ih::SENSE] = in.kx;
  m.ihdr[ih::NX] = q.nxp;
  m.ihdr[ih::NY] = q.nyp;
  m.dhdr[dh::X0] = h.x0;
  m.dhdr[dh::X1] = h.x0 + (q.nxp - 1) * h.de;
  m.dhdr[dh::Y0] = h.y0;
  m.dhdr[dh::Y1] = h.y0 + (q.nyp - 1) * h.dv;
  m.dhdr[dh::DX] = h.de;
  m.dhdr[dh::DY] = h.dv;
  m.dhdr[dh::DUMMY] = DUMMY_R4;
  m.nx = q.nxp;
  m.ny = q.nyp;
  m.in_memory = grid.in_memory();
  if (grid.in_memory()) m.grid = grid.whole();
  return m;
}

// w <- w*z toward 0 (extension modes 0 and 1), else toward the average.
float tapered(float z, float w, bool toward_average, float average) {
  return toward_average ? average + w * (z - average) : w * z;
}

bool taper_border(const PaddedGridRequest& q, PaddedRows& grid) {
  const int32_t lx = padded_ramp_length(q.px, q.padding);
  const int32_t ly = padded_ramp_length(q.py, q.padding);
  std::vector<float> wx(static_cast<size_t>(lx)), wy(static_cast<size_t>(ly));
  for (int32_t k = 1; k <= lx; ++k) wx[static_cast<size_t>(k - 1)] = taper_weight(k, lx);
  for (int32_t k = 1; k <= ly; ++k) wy[static_cast<size_t>(k - 1)] = taper_weight(k, ly);
  const bool toward_average = q.extension_mode >= 2;
  const auto apply = [&](float& z, float w) { z = tapered(z, w, toward_average, q.average); };
  for (int32_t r = 1; r <= q.nyp; ++r) {
    std::span<float> row;
    if (!grid.load(r - 1, row)) return false;
    for (int32_t k = 1; k <= lx; ++k) {
      const float w = wx[static_cast<size_t>(k - 1)];
      apply(row[static_cast<size_t>(k - 1)], w);
      apply(row[static_cast<size_t>(q.nxp - k)], w);
    }
    int32_t k = 0;
    if (r <= ly) {
      k = r;
    } else if (r >= q.nyp - ly + 1) {
      k = q.nyp - r + 1;
    }
    if (k > 0) {
      for (float& z : row) apply(z, wy[static_cast<size_t>(k - 1)]);
    }
    if (!grid.store(r - 1, row)) return false;
  }
  return true;
}

}  // namespace

int32_t padded_ramp_length(int32_t offset, int32_t padding) {
  return std::max(std::min(taper_width(offset, padding), offset), 0);
}

PaddedGridResult make_padded_grid(const PaddedGridRequest& q) {
  PaddedGridResult result;
  ExtensionRequest in;
  if (!read_placement(q, in)) {
    result.status = PADDED_INPUT_UNREADABLE;
    return result;
  }
  if (!placement_fits(in)) {
    result.status = PADDED_BAD_GEOMETRY;
    return result;
  }
  ByteFile input;
  if (!input.open(to_path(q.input), ByteFile::Mode::Read) ||
      !geosoft::file_holds(input, geosoft::HEADER_BYTES, int64_t{in.ne} * 4, in.nv)) {
    result.status = PADDED_FILE_FAILED;
    return result;
  }
  if (same_file(input, q.output)) {
    result.status = PADDED_OUTPUT_IS_INPUT;
    return result;
  }

  ByteFile out;
  result.status = PADDED_FILE_FAILED;
  if (!out.open(q.output, ByteFile::Mode::Create)) return result;
  // The provisional header: what a failed fill leaves in the file.
  if (!geosoft::write_header(out, padded_header(in, q))) return result;

  PaddedRows grid(out, q.nxp, q.nyp, in.kx);
  result.in_memory = grid.in_memory();
  if (!place_input(input, in, q, grid) || !remove_trend(out, in, q, grid)) return result;
  out.close();

  const MipmapResult filled = mipmap_fill(fill_request(in, q, grid));
  if (filled.status != 0) {
    // A positive code (no memory) leaves the grid unfilled just as a negative one does.
    result.status = filled.status < 0 ? filled.status : PADDED_NO_MEMORY;
    return result;
  }
  result.zmin = filled.zmin;
  result.zmax = filled.zmax;

  result.status = PADDED_FILE_FAILED;
  if (!out.open(q.output, ByteFile::Mode::Update)) return result;
  if (q.transform_mode == TAPERED_TRANSFORM_MODE && !taper_border(q, grid)) return result;
  if (!geosoft::write_header(out, padded_header(in, q))) return result;
  result.status = 0;
  return result;
}

}  // namespace qel::gridproc
