// Any file as SEG-Y traces. The first 16 bytes choose the layout (sample format, output
// type, positions and counts, kept small so the caller's arrays stay small); the rest is
// the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "qelmath/qel_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  const int32_t format = static_cast<int8_t>(data[0]) % 9;
  const int32_t output = data[1] % 4;
  int16_t words[4];
  std::memcpy(words, data + 2, sizeof words);
  const int32_t start = words[0], skip = words[1], before = words[2], after = words[3];
  const int32_t samples = data[10] % 64, traces = data[11] % 64;
  qel::fuzz::clear_work_folder();
  const std::string file = qel::fuzz::write_input("traces.sgy", data + 16, size - 16).string();
  const size_t cells = static_cast<size_t>(samples) * static_cast<size_t>(traces);
  std::vector<float> values(cells), ranges(2 * static_cast<size_t>(traces));
  std::vector<int16_t> values16(cells);
  int32_t status = 0;
  READ_SEGY_TRACES(file.c_str(), static_cast<int32_t>(file.size()), &format, &output, &start, &skip,
                   &before, &after, &samples, &traces, values.data(), values16.data(),
                   ranges.data(), &status);
  return 0;
}
