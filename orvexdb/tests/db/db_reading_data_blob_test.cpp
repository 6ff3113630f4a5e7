// The ReadingData blob: its exact codec, what a short or long blob gives, and time series.
#include "db/readings/reading_data_blob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orvex::db {
namespace {

// A decay whose value v of window w is 10 v + w.
DecayMatrix numbered(int32_t windows) {
  DecayMatrix m;
  m.resize(windows);
  for (int v = 1; v <= DecayMatrix::kValues; ++v)
    for (int32_t w = 1; w <= windows; ++w) m.at(v, w) = static_cast<float>(10 * v + w);
  return m;
}

std::vector<float> floats(const kestrine::dao::Bytes& blob) {
  std::vector<float> out(blob.size() / sizeof(float));
  std::memcpy(out.data(), blob.data(), out.size() * sizeof(float));
  return out;
}

TEST(ReadingDataBlob, ValueAfterValueAndOnlyTheExactLengthDecodes) {
  const DecayMatrix m = numbered(2);
  const kestrine::dao::Bytes blob = encode_decay(m);
  EXPECT_EQ(floats(blob), (std::vector<float>{11, 12, 21, 22, 31, 32, 41, 42, 51, 52, 61, 62}));
  DecayMatrix back;
  ASSERT_TRUE(decode_decay(blob, 2, back));
  EXPECT_EQ(back.at(4, 2), 42.0f);
  // Any other length is refused and the matrix is left as it was.
  for (int32_t n : {1, 3, -1}) EXPECT_FALSE(decode_decay(blob, n, back)) << n;
  kestrine::dao::Bytes longer = blob;
  longer.push_back(0);
  EXPECT_FALSE(decode_decay(longer, 2, back));
  EXPECT_EQ(back.windows(), 2);

  // The first n windows only; more than the decay holds is refused.
  kestrine::dao::Bytes first;
  encode_reading_data(numbered(3), 1, false, first);
  EXPECT_EQ(floats(first), (std::vector<float>{11, 21, 31, 41, 51, 61}));
  EXPECT_THROW(encode_reading_data(m, 3, false, first), std::out_of_range);
  encode_reading_data(m, 2, true, first);
  EXPECT_EQ(floats(first), (std::vector<float>{11, 12}));
}

TEST(ReadingDataBlob, AShortBlobGivesWhatItHoldsAndTheRestUnset) {
  const kestrine::dao::Bytes blob = encode_decay(numbered(2));
  struct Case {
    const char* what;
    size_t bytes;
    int32_t n;
    bool time_series;
    float window2_value1, window1_value6;
  };
  const float unset = -1e32f;
  const Case cases[] = {
      {"whole", blob.size(), 2, false, 12, 61},
      {"cut in value 6", blob.size() - 4, 2, false, 12, 61},
      {"values 1 and 2 only", 16, 2, false, 12, unset},
      {"cut inside window 2 of value 1", 6, 2, false, unset, unset},
      {"empty", 0, 2, false, unset, unset},
      {"time series", 8, 2, true, 12, -7},
  };
  for (const Case& c : cases) {
    DecayMatrix m;
    m.resize(2);
    m.at(6, 1) = -7;  // a time series leaves the other values alone
    const kestrine::dao::Bytes part(blob.begin(), blob.begin() + static_cast<long>(c.bytes));
    read_reading_data(part, c.n, c.time_series, unset, m);
    EXPECT_EQ(m.windows(), c.n) << c.what;
    EXPECT_EQ(m.at(1, 2), c.window2_value1) << c.what;
    EXPECT_EQ(m.at(6, 1), c.window1_value6) << c.what;
  }
}

TEST(ReadingDataBlob, SamplesRoundTripAtTheirExactLength) {
  const std::vector<float> samples{1.5f, -2.0f, 3.25f};
  const kestrine::dao::Bytes blob = encode_samples(samples);
  std::vector<float> back;
  ASSERT_TRUE(decode_samples(blob, 3, back));
  EXPECT_EQ(back, samples);
  EXPECT_FALSE(decode_samples(blob, 2, back));
  EXPECT_EQ(back, samples);
}

}  // namespace
}  // namespace orvex::db
