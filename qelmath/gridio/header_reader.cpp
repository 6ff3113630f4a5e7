#include "gridio/header_reader.h"

#include <cmath>
#include <cstring>
#include <system_error>

#include "gridio/header_parsers.h"

namespace qel::gridio {

namespace {

constexpr size_t kProbeBytes = 256;

bool starts(const unsigned char* b, size_t n, const char* s) {
  size_t k = std::strlen(s);
  return n >= k && std::memcmp(b, s, k) == 0;
}

// The content checks, in their fixed order. Returns the format code, or a status.
// Only the bytes the file holds take part: a check that needs more does not hold.
int32_t detect_by_content(const unsigned char* b, size_t n, HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  if (n >= 1 && b[0] == '#') return 3;
  if (starts(b, n, "PCIDSK  ")) return 4;
  if (starts(b, n, "$$GRID$$")) return 7;
  if (starts(b, n, "$$BGD")) return 8;
  if (starts(b, n, "TOOL")) return 11;
  if (starts(b, n, "DSAA") || starts(b, n, "DSBB")) {
    src.surfer_text = b[2] == 'A';
    return 13;
  }
  if (starts(b, n, "DSRB")) return 14;
  if (starts(b, n, "CDF")) return 21;
  if (starts(b, n, "ncols") || starts(b, n, "NCOLS")) return 9;
  if (n >= 10 && b[0] == 'K' && le_r4(b + 2) > 0 && le_r4(b + 6) > 0) return 12;

  bool skip_zmap = false;
  if (n >= 4 && le_i32(b) > 0) {
    const int32_t node = n >= 12 ? le_i32(b + 8) : -1;
    if (n >= 12 && le_i32(b + 4) > 0 && (node == 0 || node == 1)) {
      if (detect_gmt_header({b, n}, h)) return 22;
      skip_zmap = true;
    } else if (le_i32(b) == 65) {
      return 23;
    }
  }
  if (!skip_zmap && n >= 1 && (b[0] == '!' || b[0] == '@')) {
    std::string_view s(reinterpret_cast<const char*>(b), n);
    if (s.find('@') != std::string_view::npos && s.find("GRID") != std::string_view::npos)
      return 24;
  }
  if (src.ext == ".DAT") return hs::kUnknown;
  // The layout checks below are loose enough to pass on arbitrary bytes; they are
  // only trusted on a file that holds at least the whole probe.
  if (n < kProbeBytes) return hs::kUnreadable;

  auto binary = [&](int32_t code) {
    ih[ih::NX] = 0;
    ih[ih::NY] = 0;
    return code;
  };
  if (n >= 8 && (b[0] == 1 || b[0] == 2 || b[0] == 4 || b[0] == 8) && (b[1] == 0 || b[1] == 4) &&
      static_cast<uint32_t>(le_i32(b + 4)) <= 3)
    return binary(2);
  if (n >= 36 && le_i16(b) == 0 && le_i16(b + 32) == 0 && le_i16(b + 2) == 7168 &&
      le_i16(b + 34) == 7168) {
    src.record_variant = true;
    return binary(2);
  }
  if (n >= 24 && le_r4(b) > 0 && le_r4(b + 4) > 0 && le_r4(b + 8) > 0 && le_r4(b + 20) == 0 &&
      src.ext == ".GRD")
    return binary(10);
  if (n >= 64) {
    const double c = le_r8(b), r = le_r8(b + 8), dx = le_r8(b + 16), dy = le_r8(b + 24);
    const double x1 = le_r8(b + 32), x2 = le_r8(b + 40), y1 = le_r8(b + 48), y2 = le_r8(b + 56);
    // The tolerance is the single real 0.1, and the differences keep their sign.
    const double tol = static_cast<double>(0.1f);
    if (c > 0 && r > 0 && dx > 0 && dy > 0 && (x2 - x1) / dx + 1 - c < tol &&
        (y2 - y1) / dy + 1 - r < tol)
      return binary(20);
  }
  if (n >= 17 && le_r4(b + 5) > 0 && le_r4(b + 9) > 0 && le_i16(b + 13) >= 1 &&
      le_i16(b + 15) >= 1 && src.ext == ".GRD") {
    const int64_t rest = src.size - 4 * int64_t{le_i16(b + 13)} * le_i16(b + 15) - 26;
    if (rest >= 0 && rest <= 9973) return binary(19);
  }
  return hs::kUnknown;
}

// Identification by extension; 0 when the extension decides nothing.
int32_t detect_by_extension(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  const std::string& e = src.ext;
  if (e.empty()) return 0;
  if (e == ".ERS") return 1;
  if (e == ".GXF") return 3;
  if (e == ".PIX") return 4;
  if (e == ".BIL") return 5;
  if (e == ".BIP") return 6;
  if (e == ".BGD") return 8;
  if (e == ".ARC" || e == ".ASC") return 9;
  if (e == ".HGT") {
    const int n = static_cast<int>(std::sqrt(static_cast<float>(src.size) * 0.5f));
    ih[ih::DATA_OFFSET] = 0;
    if (n == 1201) return 16;
    if (n == 3601) return 17;
    return hs::kUnknown;
  }
  if (e == ".DT1" || e == ".DT2") {
    ih[ih::DATA_OFFSET] = 3428;
    ih[ih::PREFIX] = 8;
    ih[ih::SUFFIX] = 4;
    return e == ".DT1" ? 16 : 17;
  }
  if (e == ".FLT") {
    ih[ih::DATA_OFFSET] = 0;
    ih[ih::ELEMENT_SIZE] = 4;
    ih[ih::NUMBER_TYPE] = 2;
    return 18;
  }
  auto begins = [&](const char* s) { return e.rfind(s, 0) == 0; };
  if (begins(".GA") || begins(".HA") || begins(".DG") || begins(".XI") || begins(".ETA")) {
    ih[ih::ELEMENT_SIZE] = (begins(".GA") || begins(".HA")) ? -4 : -2;
    ih[ih::NUMBER_TYPE] = 1;
    ih[ih::NX] = 2500;
    ih[ih::NY] = 2500;
    return 25;
  }
  return 0;
}

void final_step(GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  for (int k = 0; k < 6; ++k) dh[dh::OUT_X0 + k] = dh[dh::X0 + k];
  ih[ih::NX_OUT] = ih[ih::NX];
  ih[ih::NY_OUT] = ih[ih::NY];
  // Unknown statistics carry the format's own dummy.
  if (dh[dh::DUMMY] > -1.0E32)
    for (int k = dh::ZMIN; k <= dh::HIST_HI; ++k)
      if (dh[k] <= -1.0E30) dh[k] = dh[dh::DUMMY];
}

}  // namespace

int32_t read_grid_header(std::string_view file, GridHeader& out) {
  out = GridHeader{};
  auto& ih = out.ihdr;
  ih[ih::BANDS] = 1;
  ih[ih::BAND] = 1;

  size_t len = file.size();
  while (len > 0 && file[len - 1] == ' ') --len;
  if (len < 3) return hs::kShortName;
  std::string_view name = file.substr(0, len);
  if (size_t nul = name.find('\0'); nul != std::string_view::npos) name = name.substr(0, nul);

  HeaderSource src;
  src.name = std::string(name);
  src.path = to_path(src.name);
  std::error_code ec;
  if (src.name.empty() || !std::filesystem::is_regular_file(src.path, ec)) return hs::kMissing;
  const auto size = std::filesystem::file_size(src.path, ec);
  if (ec) return hs::kMissing;
  if (size == 0) return hs::kEmpty;
  src.size = static_cast<int64_t>(size);
  src.ext = upper_extension(src.name);

  int32_t code = detect_by_extension(src, out);
  if (code == 0) {
    ByteFile probe;
    if (!probe.open(src.path, ByteFile::Mode::Read)) return hs::kUnreadable;
    unsigned char bytes[kProbeBytes] = {};
    const int64_t got = probe.read_some_at(0, bytes, kProbeBytes);
    probe.close();
    if (got <= 0) return hs::kUnreadable;
    code = detect_by_content(bytes, static_cast<size_t>(got), src, out);
  }
  if (code < 0) return code;
  ih[ih::FORMAT] = code;

  const HeaderFormat* fmt = header_format(code);
  if (fmt == nullptr) return hs::kUnknown;

  ByteFile bin;
  TextLines text;
  HeaderFile how = fmt->file;
  const bool hgt_tile = (code == 16 || code == 17) && ih[ih::DATA_OFFSET] == 0;
  if (hgt_tile) how = HeaderFile::None;
  if (how == HeaderFile::Text || how == HeaderFile::SideText) {
    std::filesystem::path header = src.path;
    if (how == HeaderFile::SideText) {
      std::string s = src.name.size() >= 4 ? src.name.substr(0, src.name.size() - 4) : "";
      auto side = find_side_file(to_path(s + ".hdr"));
      if (!side) return hs::kNoHeaderFile;
      header = *side;
    }
    if (!text.open(header)) return hs::kNoHeaderFile;
    src.text = &text;
  } else if (how == HeaderFile::Binary) {
    if (!bin.open(src.path, ByteFile::Mode::Read)) return hs::kCannotOpen;
    src.bin = &bin;
  }

  auto& dh = out.dhdr;
  dh[dh::BASE] = 0;
  dh[dh::MULT] = 1;
  for (int k = dh::ZMIN; k <= dh::HIST_HI; ++k) dh[k] = -1.0E32;

  const int32_t status = fmt->parse(src, out);
  // Both files close when they go out of scope, on success and failure alike.
  if (status != 0) return status;
  final_step(out);
  return 0;
}

}  // namespace qel::gridio
