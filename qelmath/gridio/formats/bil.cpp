// BIL and BIP grids: the ".hdr" file beside the data holds "KEYWORD value" lines.
#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

int parse_bil_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  ih[ih::NX] = ih[ih::NY] = 0;
  dh[dh::Y0] = 1.0;
  dh[dh::DX] = dh[dh::DY] = dh[dh::DUMMY] = 0;
  ih[ih::ELEMENT_SIZE] = 8;
  ih[ih::NUMBER_TYPE] = 1;
  bool upper_left_y = false;

  std::string raw;
  while (src.text->next(raw)) {
    if (raw.empty() || raw[0] == ';' || raw[0] == '#' || trim(raw).empty()) continue;
    const std::string line = normalise(raw);
    auto w = words(line);
    const std::string_view value = w.size() > 1 ? w[1] : std::string_view();
    auto is = [&](const char* k) { return line.rfind(k, 0) == 0; };
    auto int_into = [&](int32_t& slot, int status) {
      auto v = parse_int(value);
      if (!v) return status;
      slot = *v;
      return 0;
    };
    auto real_into = [&](double& slot, int status) {
      auto v = parse_real(value);
      if (!v) return status;
      slot = *v;
      return 0;
    };
    int st = 0;
    if (is("NCOLS"))
      st = int_into(ih[ih::NX], -2010);
    else if (is("NROWS"))
      st = int_into(ih[ih::NY], -2011);
    else if (is("NBANDS"))
      st = int_into(ih[ih::BANDS], -2012);
    else if (is("NBITS"))
      st = int_into(ih[ih::ELEMENT_SIZE], -2013);
    else if (is("SKIPBYTES"))
      st = int_into(ih[ih::DATA_OFFSET], -2014);
    else if (is("CELLSIZE")) {
      st = real_into(dh[dh::DX], -2015);
      dh[dh::DY] = dh[dh::DX];
    } else if (is("XDIM"))
      st = real_into(dh[dh::DX], -2015);
    else if (is("YDIM"))
      st = real_into(dh[dh::DY], -2016);
    else if (is("ULXMAP"))
      st = real_into(dh[dh::X0], -2017);
    else if (is("ULYMAP")) {
      st = real_into(dh[dh::Y1], -2018);
      upper_left_y = true;
    }
    if (st != 0) return st;
  }

  if (ih[ih::NX] < 1 || ih[ih::NY] < 1) return -2019;
  if (!(dh[dh::DX] > 0) || !(dh[dh::DY] > 0)) return -2020;
  if (ih[ih::BANDS] < 1) return -2021;
  if (ih[ih::DATA_OFFSET] < 0) return -2022;
  dh[dh::X1] = dh[dh::X0] + (ih[ih::NX] - 1) * dh[dh::DX];
  if (upper_left_y) {
    dh[dh::Y0] = dh[dh::Y1] - (ih[ih::NY] - 1) * dh[dh::DY];
  } else {
    dh[dh::Y0] = 1.0;
    dh[dh::Y1] = dh[dh::Y0] + (ih[ih::NY] - 1) * dh[dh::DY];
  }
  for (int k = dh::ZMIN; k <= dh::STDDEV; ++k) dh[k] = dh[dh::DUMMY];
  return 0;
}

namespace {
// BIL and BIP share the keyword header; the extension says how the bands interleave.
int32_t by_extension(HeaderSource& src, GridHeader&) {
  if (src.ext == ".BIL") return GRID_FORMAT_BIL;
  if (src.ext == ".BIP") return GRID_FORMAT_BIP;
  return 0;
}

ImageInterleave by_line(const Ihdr&) { return ImageInterleave::Line; }
}  // namespace

const GridDriver bil_driver{
    .format = {GRID_FORMAT_BIL, "BIL", "*.bil"},
    .header_file = always<HeaderFile::SideText>,
    .parse = parse_bil_header,
    .extension = by_extension,
    .image = true,
    .interleave = by_line,
};

const GridDriver bip_driver{
    .format = {GRID_FORMAT_BIP, "BIP", "*.bip"},
    .header_file = always<HeaderFile::SideText>,
    .parse = parse_bil_header,
    .extension = by_extension,
    .image = true,
};

}  // namespace qel::gridio
