#include "gridio/header_reader.h"

#include <system_error>

#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

namespace {

constexpr size_t kProbeBytes = 256;

// Identification by extension; 0 when the extension decides nothing.
int32_t detect_by_extension(HeaderSource& src, GridHeader& h) {
  if (src.ext.empty()) return 0;
  for (const GridDriver* d : grid_drivers())
    if (d->extension != nullptr)
      if (const int32_t code = d->extension(src, h); code != 0) return code;
  return 0;
}

// The content probes, in the table's order. Returns the format code, or a status.
// Only the bytes the file holds take part: a probe that needs more does not hold.
int32_t detect_by_content(std::span<const unsigned char> bytes, HeaderSource& src, GridHeader& h) {
  bool strict_done = false;
  for (const GridDriver* d : grid_drivers()) {
    if (d->probe == nullptr) continue;
    if (d->loose_probe && !strict_done) {
      strict_done = true;
      if (src.ext == ".DAT") return hs::kUnknown;
      // The loose checks pass on arbitrary bytes; they are only trusted on a file that
      // holds at least the whole probe.
      if (bytes.size() < kProbeBytes) return hs::kUnreadable;
    }
    if (!d->probe(bytes, src, h)) continue;
    if (d->loose_probe) {
      // The counts come from the header itself.
      h.ihdr[ih::NX] = 0;
      h.ihdr[ih::NY] = 0;
    }
    return d->format.code;
  }
  if (!strict_done && src.ext == ".DAT") return hs::kUnknown;
  if (!strict_done && bytes.size() < kProbeBytes) return hs::kUnreadable;
  return hs::kUnknown;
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
    code = detect_by_content({bytes, static_cast<size_t>(got)}, src, out);
  }
  if (code < 0) return code;
  ih[ih::FORMAT] = code;

  const GridDriver* driver = find_grid_driver(code);
  if (driver == nullptr || driver->parse == nullptr) return hs::kUnknown;

  ByteFile bin;
  TextLines text;
  const HeaderFile how = driver->header_file(out);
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

  const int32_t status = driver->parse(src, out);
  // Both files close when they go out of scope, on success and failure alike.
  if (status != 0) return status;
  final_step(out);
  return 0;
}

}  // namespace qel::gridio
