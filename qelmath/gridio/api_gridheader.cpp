// Exported entries of the grid header reader: argument conversion only.
#include <cstring>

#include "common/abi.h"
#include "gridio/header_reader.h"
#include "qelmath/qel_gridheader.h"

namespace {

void copy_out(const qel::gridio::GridHeader& h, int32_t* ihdr, char* text) {
  std::memcpy(ihdr, h.ihdr.data(), sizeof(int32_t) * h.ihdr.size());
  if (text == nullptr) return;
  for (int k = 0; k < qel::gridio::kHeaderTextLines; ++k)
    if (h.text[k])
      qel::text_out(text + k * qel::gridio::kHeaderTextWidth, qel::gridio::kHeaderTextWidth,
                    *h.text[k]);
}

}  // namespace

QEL_EXPORT void GRDRDH(const char* file, int32_t file_len, int32_t* ihdr, double* dhdr, char* text,
                       int32_t /*text_len: every line is 512 characters*/, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::gridio::GridHeader h;
    const std::string_view name(file ? file : "", file && file_len > 0 ? file_len : 0);
    *status = qel::gridio::read_grid_header(name, h);
    std::memcpy(dhdr, h.dhdr.data(), sizeof(double) * h.dhdr.size());
    copy_out(h, ihdr, text);
  });
}

QEL_EXPORT void GRDRDHS(const char* file, int32_t file_len, int32_t* ihdr, float* shdr, char* text,
                        int32_t /*text_len*/, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Shdr s;
    std::memcpy(s.data(), shdr, sizeof(float) * s.size());
    qel::Dhdr d = qel::widen(s);
    GRDRDH(file, file_len, ihdr, d.data(), text, qel::gridio::kHeaderTextWidth, status);
    qel::narrow(d, s);
    std::memcpy(shdr, s.data(), sizeof(float) * s.size());
  });
}
