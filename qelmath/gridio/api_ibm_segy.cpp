// Exported IBM floating-point and SEG-Y routines: argument conversion only.
#include <cstdint>

#include "common/abi.h"
#include "common/byte_file.h"
#include "gridio/binary/ibm_float.h"
#include "gridio/binary/segy_traces.h"
#include "qelmath/qel_system.h"

QEL_EXPORT void IBMTOSINGLE(const int32_t* count, const void* ibm, float* values) {
  qel::guarded_void([&] {
    const auto* w = static_cast<const unsigned char*>(ibm);
    for (int32_t i = 0; i < *count; ++i)
      values[i] = qel::ibm_to_single(w + 4 * static_cast<size_t>(i));
  });
}

QEL_EXPORT void SINGLETOIBM(const int32_t* count, const float* values, void* ibm) {
  qel::guarded_void([&] {
    auto* w = static_cast<unsigned char*>(ibm);
    for (int32_t i = 0; i < *count; ++i)
      qel::single_to_ibm(values[i], w + 4 * static_cast<size_t>(i));
  });
}

QEL_EXPORT void SINGLETOIBM_OLD(const int32_t* count, const float* values, void* ibm) {
  qel::guarded_void([&] {
    auto* w = static_cast<unsigned char*>(ibm);
    for (int32_t i = 0; i < *count; ++i)
      qel::single_to_ibm_old(values[i], w + 4 * static_cast<size_t>(i));
  });
}

QEL_EXPORT void READ_SEGY_TRACES(const char* name, int32_t name_len, const int32_t* format,
                                 const int32_t* output_type, const int32_t* start,
                                 const int32_t* extra_skip, const int32_t* before,
                                 const int32_t* after, const int32_t* samples,
                                 const int32_t* traces, float* values, int16_t* values16,
                                 float* ranges, int32_t* status) {
  qel::guarded(status, {-2, -1}, [&] {
    const qel::SegyLayout layout{*format, *output_type, *start,   *extra_skip,
                                 *before, *after,       *samples, *traces};
    // The status is set only on failure; the caller presets it.
    const int32_t r = qel::read_segy_traces(qel::to_path(qel::text_in(name, name_len)), layout,
                                            values, values16, ranges);
    if (r != 0) *status = r;
  });
}
