// The single-precision byte-row reader is a library routine that is not exported;
// internal callers and tests reach it here.
#pragma once

#include <cstdint>

extern "C" void BYTRDLS(const int32_t* unit, const int32_t* ihdr, const float* shdr,
                        const int32_t* row, const int32_t* band1, const int32_t* band2,
                        const int32_t* band3, int16_t* out1, int16_t* out2, int16_t* out3,
                        int32_t* status);
