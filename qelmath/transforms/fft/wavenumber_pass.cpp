#include "transforms/fft/wavenumber_pass.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/transform_log.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

int64_t padded_row_offset(const TransformSizes& s, int32_t sense, int32_t j) {
  const int32_t stored = sense == 1 ? s.nyp - j : j - 1;
  return geosoft::HEADER_BYTES + int64_t{stored} * s.nxp * 4;
}

// Index of the real part of complex element (column c, row r), both 1-based.
size_t fft_index(const TransformSizes& s, int32_t c, int32_t r) {
  return 2 *
         ((static_cast<size_t>(r) - 1) * static_cast<size_t>(s.nn1) + (static_cast<size_t>(c) - 1));
}

bool reopen_work(WavenumberPass& p) {
  return p.work->open(to_path(p.work_path), ByteFile::Mode::Update);
}

bool compute_forward(WavenumberPass& p) {
  const TransformSizes& s = p.sizes;
  TransformLog& log = *p.log;
  log.line("Initialise the values for the FFT arrays " + int_field(s.nn1, 8) + int_field(s.nn2, 8));
  p.work->close();
  log.pause();
  const float fill = p.extension_mode == 2 ? p.average : 0.0f;
  for (int64_t k = 0; k < s.reals; k += 2) {
    p.fft[k] = fill;
    p.fft[k + 1] = 0.0f;
  }
  log.resume();
  if (!reopen_work(p)) return false;
  log.line("Copy input grid data into FFT arrays");
  if (!copy_padded_into_fft(*p.work, s, p.work_sense, p.fft)) return false;
  log.line("Calculate forward FFT");
  p.work->close();
  log.pause();
  const int32_t nn[2] = {s.nn1, s.nn2};
  fourn(p.fft, 2, nn, 1);
  log.resume();
  log.line("save the FFT coefficients");
  write_fft_file(p.fft_path, p.fft_geometry, p.identity, p.fft);
  log.line("FFT coefficient grid file saved");
  return reopen_work(p);
}

}  // namespace

bool read_padded_row(ByteFile& work, const TransformSizes& s, int32_t sense, int32_t j,
                     float* row) {
  return work.read_at(padded_row_offset(s, sense, j), row, static_cast<size_t>(s.nxp) * 4);
}

bool write_padded_row(ByteFile& work, const TransformSizes& s, int32_t sense, int32_t j,
                      const float* row) {
  return work.write_at(padded_row_offset(s, sense, j), row, static_cast<size_t>(s.nxp) * 4);
}

bool copy_padded_into_fft(ByteFile& work, const TransformSizes& s, int32_t sense, float* fft) {
  std::vector<float> row(static_cast<size_t>(s.nxp));
  for (int32_t j = 1; j <= s.nyp; ++j) {
    if (!read_padded_row(work, s, sense, j, row.data())) return false;
    float* out = fft + fft_index(s, s.qx + 1, s.qy + j);
    for (int32_t i = 0; i < s.nxp; ++i) {
      out[2 * i] = row[static_cast<size_t>(i)];
      out[2 * i + 1] = 0.0f;
    }
  }
  return true;
}

bool copy_fft_into_padded(ByteFile& work, const TransformSizes& s, int32_t sense,
                          const float* fft) {
  std::vector<float> row(static_cast<size_t>(s.nxp));
  for (int32_t j = 1; j <= s.nyp; ++j) {
    const float* in = fft + fft_index(s, s.qx + 1, s.qy + j);
    for (int32_t i = 0; i < s.nxp; ++i) row[static_cast<size_t>(i)] = in[2 * i];
    if (!write_padded_row(work, s, sense, j, row.data())) return false;
  }
  return true;
}

void vertical_integral_in_place(float* fft, const TransformSizes& s, float lf) {
  const int32_t nn[2] = {s.nn1, s.nn2};
  fourn(fft, 2, nn, 1);
  FilterParameters& f = filter_parameters();
  f.CODE = FILTER_VERTICAL_INTEGRAL;
  f.IPARAM[0] = 1;
  f.RPARAM[0] = 1.0f;
  f.HF_CUTOFF = 0.0f;
  f.LF_CUTOFF = lf;
  FFTRSP(1, s.nn1, s.nn2, s.nn1, FILTER_VERTICAL_INTEGRAL, fft);
  fourn(fft, 2, nn, -1);
}

bool forward_transform(WavenumberPass& p) {
  const TransformSizes& s = p.sizes;
  TransformLog& log = *p.log;
  log.line("Perform FFT : " + int_field(p.transform_mode, 5) + int_field(s.nn1, 8) +
           int_field(s.nn2, 8));
  std::error_code ec;
  if (p.keep_work_files && !p.fft_path.empty() &&
      std::filesystem::is_regular_file(to_path(p.fft_path), ec) &&
      fft_file_reusable(p.fft_path, p.fft_geometry, p.identity, log)) {
    log.line("Read the saved FFT coefficients");
    if (read_fft_file(p.fft_path, p.fft_geometry, p.fft)) {
      log.line("FFT coefficients read");
      return true;
    }
    delete_file(to_path(p.fft_path));
  }
  return compute_forward(p);
}

bool apply_operator_and_return(WavenumberPass& p) {
  const TransformSizes& s = p.sizes;
  TransformLog& log = *p.log;
  log.line("call fftrsp");
  FFTRSP(1, s.nn1, s.nn2, s.nn1, p.filter_code, p.fft);
  log.line("compute inverse fft");
  const int32_t nn[2] = {s.nn1, s.nn2};
  fourn(p.fft, 2, nn, -1);
  return copy_fft_into_padded(*p.work, s, p.work_sense, p.fft);
}

}  // namespace qel::transforms
