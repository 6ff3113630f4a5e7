// The frame of the image composer: names, inputs, output, and the row loop.
#include "render/compose/image_compose.h"

#include <algorithm>
#include <system_error>

#include "render/compose/image_compose_slots.h"
#include "render/raster/image_files.h"
#include "base/byte_order.h"
#include "render/work_grid_access.h"

namespace qel::render {

std::array<std::string, 4> split_slot_names(const std::string& text) {
  std::array<std::string, 4> out;
  size_t at = 0;
  for (std::string& name : out) {
    const size_t cr = text.find('\r', at);
    if (cr == std::string::npos) break;
    name = text.substr(at, cr - at);
    at = cr + 1;
    if (name.size() < 2) name.clear();
  }
  return out;
}

namespace {

bool uses_sun(int32_t mode) { return mode == 4 || mode == 5 || mode == 12; }

bool refused_format(int32_t f) { return f == 4 || f == 5 || f == 6; }

// The image rows after the header: composes and writes them; false on a failed write.
bool write_rows(const ComposeArgs& a, std::array<ComposeSlot, 4>& slots, const RowFormat& fmt,
                int64_t rowbytes, ByteFile& out, bool shift_palette, int32_t& status) {
  ImageComposer composer(a, slots, fmt);
  std::vector<int32_t> idx(static_cast<size_t>(a.ncols));
  std::vector<float> shade(static_cast<size_t>(a.ncols));
  std::vector<uint8_t> bytes(static_cast<size_t>(rowbytes));
  for (int32_t r = 1; r <= a.nrows; ++r) {
    const int32_t g = (a.nrows - r) * a.rowstep + 1;
    std::fill(idx.begin(), idx.end(), -1);
    std::fill(shade.begin(), shade.end(), 0.0f);
    std::fill(bytes.begin(), bytes.end(), 0);
    composer.compose(g, idx, shade, bytes, status);
    if (shift_palette) {
      // Without the dummy entry in front, colour o sits at palette entry o - 1.
      for (size_t i = 0; i < idx.size() && i < bytes.size(); ++i)
        if (bytes[i] != 0 && !(a.mode == 7 && idx[i] == -1)) --bytes[i];
    }
    if (!out.write(bytes.data(), bytes.size())) return false;
  }
  return true;
}

// The slot-1 grid's header as the image samples it, so that a GeoTIFF states the size
// of the rows written and where they lie, whatever the steps and offsets.
void image_georeference(const ComposeArgs& a, Ihdr& ih, Dhdr& dh) {
  const double dx = dh[dh::DX], dy = dh[dh::DY];
  ih[ih::NX] = a.ncols, ih[ih::NY] = a.nrows;
  dh[dh::DX] = dx * a.colstep, dh[dh::DY] = dy * a.rowstep;
  dh[dh::X0] += a.coloff[0] * dx;
  dh[dh::X1] = dh[dh::X0] + (a.ncols - 1) * dh[dh::DX];
  dh[dh::Y1] -= a.rowoff[0] * dy;
  dh[dh::Y0] = dh[dh::Y1] - (a.nrows - 1) * dh[dh::DY];
}

bool valid_frame(const ComposeArgs& a) {
  if (a.ncols < 1 || a.nrows < 1 || a.rowstep < 1) return false;
  // Equal illuminations would divide every shade by zero.
  if ((a.mode == 5 || a.mode == 12) && !(a.light.c1 != a.light.c0)) return false;
  return true;
}

}  // namespace

int32_t image_to_bmp(const ComposeArgs& a) {
  if (!valid_frame(a)) return -1;
  const auto grids = split_slot_names(a.gridfiles);
  const auto suns = uses_sun(a.mode) ? split_slot_names(a.sunfiles) : std::array<std::string, 4>{};
  std::array<ComposeSlot, 4> slots;
  for (size_t k = 0; k < 4; ++k) {
    const bool used = a.slotuse[k] == 2;
    if (used && grids[k].empty()) return -1;
    if (used && uses_sun(a.mode) && k < 3 && suns[k].empty()) return -1;
    slots[k].grid = grids[k];
    slots[k].sun = suns[k];
    std::error_code ec;
    for (const std::string& n : {grids[k], suns[k]})
      if (!n.empty() && !std::filesystem::is_regular_file(to_path(n), ec)) return -1;
    if (grids[k].empty()) continue;
    const int32_t st = read_work_grid_header(to_path(grids[k]), slots[k].ih, slots[k].dh);
    if (st < 0) return -1;
    const int32_t fmt = slots[k].ih[ih::FORMAT];
    if (fmt <= 0 || refused_format(fmt) || slots[k].ih[ih::ELEMENT_SIZE] != 4) return -1;
    slots[k].cols = slots[k].ih[ih::NX];
    slots[k].rows = slots[k].ih[ih::NY];
  }
  const bool eight = a.mode == 1 || a.mode == 3 || a.mode == 4 || a.bits == 8;
  const auto lay =
      image_file_layout(a.imagefile, a.ncols, a.nrows, a.dummysel, eight ? 8 : a.bits, a.npal);
  if (!lay) return -1;
  // Inputs are opened (read only) before the output exists, so a refusal leaves nothing.
  for (size_t k = 0; k < 4; ++k) {
    const bool open = k < 3 ? a.slotuse[k] == 2 : a.mode >= 6 && !slots[k].grid.empty();
    if (open && !slots[k].open(k < 3 && uses_sun(a.mode))) return -1;
  }
  RowFormat fmt;
  fmt.tiff = lay->kind == kKindTiff;
  fmt.bpp = lay->bpp;
  fmt.palette = lay->palette;
  fmt.npal = a.npal, fmt.mode = a.mode, fmt.bits = a.bits;
  fmt.dummy_byte = a.dummysel == 1 ? 0 : 255;
  fmt.table = a.table;

  const std::filesystem::path path = to_path(a.imagefile);
  ByteFile out;
  if (!out.open(path, ByteFile::Mode::Create)) return -1;
  IntPalette none;
  const PaletteSource pal{a.dummysel, a.npal, a.pal ? a.pal : &none};
  Ihdr tiff_ih = slots[0].ih;
  Dhdr tiff_dh = slots[0].dh;
  image_georeference(a, tiff_ih, tiff_dh);
  bool ok = fmt.tiff ? write_tiff_header(out, *lay, tiff_ih, tiff_dh, pal, a.epsg)
                     : write_bmp_header(out, *lay, a.ncols, a.nrows, pal);
  int32_t status = 0;
  ok = ok && write_rows(a, slots, fmt, lay->rowbytes, out, lay->palette && a.dummysel < 0, status);
  out.close();
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return -1;
  }
  return status;
}

int32_t img2bmp(const ComposeArgs& args) {
  if (refused_format(args.ih[0][ih::FORMAT])) return -1;
  if (!valid_frame(args)) return -1;
  ComposeArgs a = args;
  a.older = true;
  // Ranges: the single limits for the single-variable modes and variable 1 of mode 6,
  // the grids' own limits for the composite channels and the second variable.
  const ValueRange single = a.range[0];
  a.class_range = {single.zmin, single.zmax, args.range[4].dz};
  auto own = [&](size_t k, float dz) {
    return ValueRange{static_cast<float>(a.dh[k][dh::HIST_LO]),
                      static_cast<float>(a.dh[k][dh::HIST_HI]), dz};
  };
  if (a.mode == 6) a.range[1] = {single.zmin, single.zmax, args.range[1].dz};
  if (a.mode == 7)
    for (size_t k = 0; k < 3; ++k) a.range[k + 1] = own(k, args.range[k + 1].dz);
  a.range[4] = own(3, args.range[4].dz);

  const auto grids = split_slot_names(a.gridfiles);
  const auto suns = split_slot_names(a.sunfiles);
  std::array<ComposeSlot, 4> slots;
  for (size_t k = 0; k < 4; ++k) {
    slots[k].grid = grids[k];
    slots[k].sun = suns[k];
    slots[k].ih = a.ih[k];
    slots[k].dh = a.dh[k];
    slots[k].cols = a.ih[k][ih::NX_OUT];
    slots[k].rows = a.ih[k][ih::NY_OUT];
    const bool open = k < 3 ? a.slotuse[k] == 2 : a.mode >= 6 && !grids[k].empty();
    // A used slot without a name, or an input that cannot be read, is refused.
    if (open && !slots[k].open(k < 3 && uses_sun(a.mode))) return -1;
  }
  const bool bytes1 = a.indexed == 1 || a.mode == 3 || a.bits == 8;
  const int64_t rowbytes = (static_cast<int64_t>(a.ncols) * (bytes1 ? 1 : 3) + 3) / 4 * 4;
  RowFormat fmt;
  fmt.bpp = 3;
  fmt.palette = bytes1;
  fmt.npal = a.npal, fmt.mode = a.mode, fmt.bits = a.bits;
  fmt.dummy_byte = a.dummysel == 1 ? 0 : 255;
  fmt.older = true;
  fmt.table = a.table;

  // The caller has written the bitmap's header and palette; the rows go where it says.
  ByteFile out;
  uint8_t offset_bytes[4];
  if (!out.open(to_path(a.imagefile), ByteFile::Mode::Update) || !out.read_at(10, offset_bytes, 4))
    return -1;
  out.seek(kestrine::base::load_little_endian<uint32_t>(offset_bytes));
  int32_t status = 0;
  if (!write_rows(a, slots, fmt, rowbytes, out, false, status)) return -1;
  return status;
}

}  // namespace qel::render
