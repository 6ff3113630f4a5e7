// Exported pyramid fill and grid fill: argument conversion only.
#include "common/abi.h"
#include "common/byte_file.h"
#include "gridproc/fill/grid_fill.h"
#include "gridproc/fill/mipmap_fill.h"
#include "qelmath/qel_gridfill.h"

QEL_EXPORT void GRDMIPMAP(const char* infile, int32_t infile_len, const int32_t* ihdr,
                          const double* dhdr, const int32_t* nx, const int32_t* ny,
                          const int32_t* ncol_off, const int32_t* nrow_off,
                          const int32_t* in_memory, float* grid, const char* outfile,
                          int32_t outfile_len, const float* zmin, const float* zmax,
                          int32_t* nfilled, int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, qel::gridproc::MIPMAP_FILE_FAILED}, [&] {
    qel::gridproc::MipmapRequest q;
    q.input = qel::to_path(qel::text_in(infile, infile_len));
    q.ihdr = qel::ihdr_of(ihdr);
    q.dhdr = qel::dhdr_of(dhdr);
    q.nx = *nx;
    q.ny = *ny;
    q.ncol_off = *ncol_off;
    q.nrow_off = *nrow_off;
    q.in_memory = qel::logical(*in_memory);
    if (q.in_memory && q.nx > 0 && q.ny > 0)
      q.grid = qel::span_of(grid, static_cast<size_t>(q.nx) * static_cast<size_t>(q.ny));
    const std::string out = qel::text_in(outfile, outfile_len);
    if (!out.empty()) q.output = qel::to_path(out);
    q.zmin = *zmin;
    q.zmax = *zmax;
    const auto r = qel::gridproc::mipmap_fill(q);
    *status = r.status;
    if (r.status == 0) *nfilled = r.filled;
  });
}

QEL_EXPORT void GRID_FILL(const char* infile, int32_t infile_len, const char* outfile,
                          int32_t outfile_len, const int32_t* method, const int32_t* npass,
                          float* zmin, float* zmax, const int32_t* /*unused*/, int32_t* nfilled,
                          int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, qel::gridproc::MIPMAP_FILE_FAILED}, [&] {
    *nfilled = 0;
    *zmin = 0.0f;
    *zmax = 0.0f;
    const std::string out = qel::text_in(outfile, outfile_len);
    const auto r = qel::gridproc::fill_grid_file(
        qel::text_in(infile, infile_len), out.empty() ? std::filesystem::path{} : qel::to_path(out),
        *method, *npass);
    *status = r.status;
    *zmin = r.zmin;
    *zmax = r.zmax;
    *nfilled = r.filled;
  });
}
