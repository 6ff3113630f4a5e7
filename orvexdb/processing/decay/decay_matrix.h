// The decay of a reading as processing sees it, and its stored form in the ReadingData
// column, whose one codec lives with the database (db/readings/reading_data_blob.h).
#pragma once

#include "db/readings/decay_matrix.h"
#include "db/readings/reading_data_blob.h"

#include <cstdint>

namespace orvex::processing {

using db::DecayMatrix;

inline constexpr int32_t decay_columns = DecayMatrix::kValues;

using db::decode_decay;
using db::decode_samples;
using db::encode_decay;
using db::encode_samples;

}  // namespace orvex::processing
