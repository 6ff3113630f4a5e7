// The stored forms of a reading's decay and comment, and the merge of one CSEM
// frequency into a stored decay.
#pragma once

#include "db/readings/decay_matrix.h"
#include "db/readings/reading_record.h"

#include "dao/dao.h"

#include <cstdint>
#include <string_view>

namespace orvex::import {

// The decay value by value (value 1 of every window, then value 2, ...), or the
// NumSamples samples of a time series, as little-endian 32-bit floats, into `buffer`
// (resized only when the byte count changes).
void encode_decay_blob(const db::ReadingWithTexts& reading, bool time_series,
                       kestrine::dao::Bytes& buffer);

// A stored decay blob as a matrix of `windows` windows. A blob of fewer windows fills
// the windows it holds; the others are unset (-1e32) in every value.
db::DecayMatrix decode_decay_blob(const kestrine::dao::Bytes& blob, int32_t windows);

// The comment in the single-byte code page, one byte per character.
void encode_comment_blob(std::string_view comment, kestrine::dao::Bytes& buffer);

// Window of a CSEM frequency in a merged decay: 2 for the base frequency, 3 for its
// third harmonic, 4 for its fifth; window 1 holds the value at zero frequency.
int32_t csem_frequency_window(float frequency, float base_frequency);

// Puts values 3 to 6 of the reading's window `window` into the stored decay; once
// windows 2 to 4 hold values, extrapolates window 1 from them and returns true with the
// apparent resistivity (value 4 of window 2) in `resistivity`. Raises std::out_of_range
// for a window outside the decay.
bool merge_csem_frequency(db::DecayMatrix& stored, const db::DecayMatrix& reading, int32_t window,
                          double& resistivity);

}  // namespace orvex::import
