// Exported transform driver: argument conversion only.
#include <algorithm>

#include "common/abi.h"
#include "common/grid_header.h"
#include "qelmath/qel_transforms.h"
#include "transforms/transform_driver.h"

namespace {

qel::transforms::TransformRequest request_of(const char* input, int32_t input_len,
                                             const char* output, int32_t output_len,
                                             const int32_t* keep, const char* work_base,
                                             int32_t work_base_len, const int32_t* filter,
                                             const int32_t* padding, const int32_t* window,
                                             const int32_t* options, const int32_t* mode,
                                             const float* hf, const float* lf, const float* azimuth,
                                             const int32_t* iparams, const float* rparams) {
  qel::transforms::TransformRequest q;
  q.input = qel::text_in(input, input_len);
  q.output = qel::text_in(output, output_len);
  q.keep_work_files = *keep;
  q.work_base = qel::text_in(work_base, work_base_len);
  q.filter_index = *filter;
  q.padding = *padding;
  q.window_width = *window;
  q.option_digits = *options;
  q.transform_mode = *mode;
  q.hf = *hf;
  q.lf = *lf;
  q.azimuth = *azimuth;
  std::copy_n(iparams, 3, q.iparams.begin());
  std::copy_n(rparams, 8, q.rparams.begin());
  return q;
}

}  // namespace

QEL_EXPORT void TRSD(const char* input, int32_t input_len, int32_t* ihdr, double* dhdr,
                     const char* output, int32_t output_len, const int32_t* keep,
                     const char* work_base, int32_t work_base_len, const int32_t* filter,
                     const int32_t* padding, const int32_t* window, const int32_t* options,
                     const int32_t* mode, const float* hf, const float* lf, const float* azimuth,
                     const int32_t* iparams, const float* rparams, float* range_min,
                     float* range_max, int32_t* status) {
  using namespace qel::transforms;
  qel::guarded(status, {kTransformArrayFailed, kTransformBadFilter}, [&] {
    *range_max = 1.0f;
    qel::Ihdr ih = qel::ihdr_of(ihdr);
    qel::Dhdr dh = qel::dhdr_of(dhdr);
    const TransformResult r = run_transform(
        request_of(input, input_len, output, output_len, keep, work_base, work_base_len, filter,
                   padding, window, options, mode, hf, lf, azimuth, iparams, rparams),
        ih, dh);
    std::copy(ih.begin(), ih.end(), ihdr);
    std::copy(dh.begin(), dh.end(), dhdr);
    *range_min = r.range_min;
    *range_max = r.range_max;
    *status = r.status;
  });
}

QEL_EXPORT void TRS(const char* input, int32_t input_len, int32_t* ihdr, float* shdr,
                    const char* output, int32_t output_len, const int32_t* keep,
                    const char* work_base, int32_t work_base_len, const int32_t* filter,
                    const int32_t* padding, const int32_t* window, const int32_t* options,
                    const int32_t* mode, const float* hf, const float* lf, const float* azimuth,
                    const int32_t* iparams, const float* rparams, float* range_min,
                    float* range_max, int32_t* status) {
  qel::guarded(status,
               {qel::transforms::kTransformArrayFailed, qel::transforms::kTransformBadFilter}, [&] {
                 qel::Dhdr dh = qel::dhdr_of(shdr);
                 TRSD(input, input_len, ihdr, dh.data(), output, output_len, keep, work_base,
                      work_base_len, filter, padding, window, options, mode, hf, lf, azimuth,
                      iparams, rparams, range_min, range_max, status);
                 qel::Shdr s{};
                 qel::narrow(dh, s);
                 std::copy(s.begin(), s.end(), shdr);
               });
}
