#include "transforms/reuse_files.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "gridio/header_reader.h"
#include "transforms/transform_log.h"

namespace qel::transforms {

namespace {

namespace fs = std::filesystem;

constexpr int64_t kLabelOffset = 76;  // byte 77: the 48-byte label field
constexpr double kTolerance = 1.0E-6;
constexpr char kTag[] = "KRUSE1";

uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ULL;
  }
  return h;
}

int64_t file_size_of(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(to_path(path), ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(to_path(path), ec);
}

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

// The steps both checks share: the file holds exactly `expected` bytes (else the size
// line), its header reads, and a header read without a warning satisfies `fits`.
template <typename Fits>
bool size_and_header_fit(const std::string& path, int64_t expected, std::string_view size_line,
                         TransformLog& log, Fits fits) {
  const int64_t found = file_size_of(path);
  if (found != expected) {
    log.line(std::string(size_line) + int_field(found, 12) + int_field(expected, 12));
    return false;
  }
  gridio::GridHeader header;
  const int32_t status = gridio::read_grid_header(path, header);
  if (status < 0) return false;
  return status > 0 || fits(header.ihdr, header.dhdr);
}

}  // namespace

ReuseIdentity reuse_identity(const std::string& input, int32_t transform_mode,
                             int32_t extension_mode) {
  std::error_code ec;
  const fs::path p = to_path(input);
  fs::path canonical = fs::weakly_canonical(p, ec);
  if (ec) canonical = p;
  const std::string name = canonical.string();
  uint64_t h = 14695981039346656037ULL;
  h = fnv1a(h, name.data(), name.size() + 1);
  const int64_t size = file_size_of(input);
  h = fnv1a(h, &size, sizeof size);
  const auto time = fs::last_write_time(p, ec);
  const int64_t ticks = ec ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
  h = fnv1a(h, &ticks, sizeof ticks);
  ReuseIdentity id;
  id.input_hash = h;
  id.tapered = transform_mode == 1;
  id.average_outside = extension_mode == 2;
  return id;
}

std::array<char, 48> identity_record(const ReuseIdentity& id, char kind) {
  std::array<char, 48> record;
  record.fill(' ');
  // The padded grid is the same whatever the array around it holds.
  const bool average_outside = kind == kFftKind && id.average_outside;
  char text[49];
  const int n = std::snprintf(text, sizeof text, "%s %c %016llx T%d A%d", kTag, kind,
                              static_cast<unsigned long long>(id.input_hash), id.tapered ? 1 : 0,
                              average_outside ? 1 : 0);
  if (n > 0) std::memcpy(record.data(), text, std::min<size_t>(static_cast<size_t>(n), 48));
  return record;
}

bool write_identity(const std::string& path, const ReuseIdentity& id, char kind) {
  ByteFile f;
  if (!f.open(to_path(path), ByteFile::Mode::Update)) return false;
  const auto record = identity_record(id, kind);
  return f.write_at(kLabelOffset, record.data(), record.size());
}

bool has_identity(const std::string& path, const ReuseIdentity& id, char kind) {
  ByteFile f;
  std::array<char, 48> found{};
  if (!f.open(to_path(path), ByteFile::Mode::Read) ||
      !f.read_at(kLabelOffset, found.data(), found.size()))
    return false;
  return found == identity_record(id, kind);
}

bool padded_grid_reusable(const std::string& path, const PaddedExpectation& e, TransformLog& log) {
  log.line("Check padded grid file : " + path);
  if (!exists(path)) return false;
  const int64_t expected = geosoft::HEADER_BYTES + int64_t{4} * e.nxp * e.nyp;
  bool ok = size_and_header_fit(
      path, expected, "The exisitng padded grid file size is inconsistent with definitions: ", log,
      [&e](const Ihdr& ih, const Dhdr& d) {
        const int32_t m = ih[ih::BAND], r = e.extension_mode;
        const bool mode_fits = m == 2 ? r >= 2 : (m <= 1 ? r != 2 : true);
        bool fits = ih[ih::NX] == e.nxp && ih[ih::NY] == e.nyp && ih[ih::SENSE] == e.sense &&
                    near(d[dh::DX], e.dx) && near(d[dh::DY], e.dy) && near(d[dh::X0], e.x_west) &&
                    near(d[dh::Y0], e.y_south) && mode_fits;
        for (int slot : {dh::ZMIN, dh::ZMAX, dh::MEAN, dh::STDDEV})
          fits = fits && d[slot] >= static_cast<double>(-1.0E30f);
        return fits;
      });
  ok = ok && has_identity(path, e.identity, kPaddedKind);
  if (!ok) {
    log.line(
        "The existing padded grid file inconsistent with definitions, so it will be regenerated");
    delete_file(to_path(path));
  }
  return ok;
}

geosoft::Header fft_file_header(const FftFileGeometry& g) {
  geosoft::Header h;
  h.es = 4;
  h.sf = 2;
  h.ne = 2 * g.nn1;
  h.nv = g.nn2;
  h.kx = -2;
  h.x0 = g.x0;
  h.y0 = g.y0;
  h.de = g.dx / 2.0;
  h.dv = g.dy;
  h.zmin = h.zmax = h.zmed = h.zmean = 0.0f;
  return h;
}

bool write_spectrum(ByteFile& file, const FftFileGeometry& g, const float* coefficients) {
  const size_t n = size_t{2} * static_cast<size_t>(g.nn1) * static_cast<size_t>(g.nn2);
  return geosoft::write_header(file, fft_file_header(g)) &&
         file.write_at(geosoft::HEADER_BYTES, coefficients, n * sizeof(float));
}

bool write_fft_file(const std::string& path, const FftFileGeometry& g, const ReuseIdentity& id,
                    const float* coefficients) {
  bool ok = false;
  {
    ByteFile f;
    const auto record = identity_record(id, kFftKind);
    ok = f.open(to_path(path), ByteFile::Mode::Create) && write_spectrum(f, g, coefficients) &&
         f.write_at(kLabelOffset, record.data(), record.size());
  }
  if (!ok) delete_file(to_path(path));
  return ok;
}

bool fft_file_reusable(const std::string& path, const FftFileGeometry& g, const ReuseIdentity& id,
                       TransformLog& log) {
  log.line("Check for reuse of FFT file : " + path);
  const int64_t expected = geosoft::HEADER_BYTES + int64_t{8} * g.nn1 * g.nn2;
  bool ok = size_and_header_fit(path, expected, "Mismatch in size of saved FFT grid file: ", log,
                                [&g](const Ihdr& ih, const Dhdr& d) {
                                  return ih[ih::NX] == 2 * g.nn1 && ih[ih::NY] == g.nn2 &&
                                         near(2.0 * d[dh::DX], g.dx) && near(d[dh::DY], g.dy) &&
                                         near(d[dh::X0], g.x0) && near(d[dh::Y0], g.y0);
                                });
  ok = ok && has_identity(path, id, kFftKind);
  if (!ok) {
    log.line(
        "There is a mismatch in the definitions of the saved FFT grid file, so the existing "
        "file will be deleted");
    delete_file(to_path(path));
  }
  return ok;
}

bool read_fft_file(const std::string& path, const FftFileGeometry& g, float* coefficients) {
  ByteFile f;
  const size_t n = size_t{2} * static_cast<size_t>(g.nn1) * static_cast<size_t>(g.nn2);
  return f.open(to_path(path), ByteFile::Mode::Read) &&
         f.read_at(geosoft::HEADER_BYTES, coefficients, n * sizeof(float));
}

}  // namespace qel::transforms
