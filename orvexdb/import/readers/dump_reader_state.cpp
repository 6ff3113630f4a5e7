#include "import/readers/dump_reader_state.h"

namespace orvex::import {

namespace {
DumpReaderState g_dump_reader_state;

float value_at(const std::vector<float>& values, int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(values.size())) return GdpChannel::kMissing;
  return values[static_cast<size_t>(index - 1)];
}
}  // namespace

float GdpChannel::amplitude(int32_t index) const { return value_at(amplitudes, index); }
float GdpChannel::phase_at(int32_t index) const { return value_at(phases, index); }

DumpReaderState& dump_reader_state() { return g_dump_reader_state; }

void reset_dump_reader_state() { g_dump_reader_state = DumpReaderState{}; }

}  // namespace orvex::import
