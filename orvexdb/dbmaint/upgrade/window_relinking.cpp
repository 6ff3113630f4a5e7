#include "dbmaint/upgrade/window_relinking.h"

#include "db/db_helpers.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_match.h"
#include "prompt/prompt.h"

#include "base/byte_order.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::dbmaint {

namespace {

// A decay's windows as read from its blob; equal keys are the same set bit for bit.
struct WindowKey {
  std::vector<float> centres;
  std::vector<float> widths;
  float first_delay = 0.0f;
  bool operator<(const WindowKey& other) const {
    return std::tie(centres, widths, first_delay) <
           std::tie(other.centres, other.widths, other.first_delay);
  }
};

// Centres are the first block of the older three-block form, widths its third block.
std::optional<WindowKey> windows_of(const kestrine::dao::Value& blob, int32_t n) {
  if (blob.is_null()) return std::nullopt;
  const kestrine::dao::Bytes& bytes = blob.as_bytes();
  const std::size_t count = static_cast<std::size_t>(n);
  if (bytes.size() < 12 * count) return std::nullopt;
  WindowKey key;
  key.centres.resize(count);
  key.widths.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    key.centres[i] = kestrine::base::load_little_endian<float>(bytes.data() + 4 * i);
    key.widths[i] = kestrine::base::load_little_endian<float>(bytes.data() + 8 * count + 4 * i);
  }
  key.first_delay = key.centres[0] - key.widths[0] / 2.0f;
  return key;
}

// The ID of the stored set equal to the windows, found or added; -1 when there is none.
int32_t match_windows(const WindowKey& key, kestrine::dao::Recordset& window_sets) {
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = static_cast<int32_t>(key.centres.size());
  set.Windows = key.centres;
  set.Widths = key.widths;
  set.FirstDelay = key.first_delay;
  int32_t status = 0;
  // The default window file belongs to the open database, which this is not (yet).
  const int32_t id = processing::match_time_windows(-1, window_sets, status, false);
  return status == 0 ? id : -1;
}

}  // namespace

void relink_window_sets(kestrine::dao::Database& db) {
  kestrine::dao::Recordset window_sets = db::open_kept(db, "SELECT * FROM [Output Time Windows]");
  kestrine::dao::Recordset readings = db::open_kept(db, "SELECT * FROM [Readings Data Table]");
  std::map<WindowKey, int32_t> matched;
  long unlinked = 0;
  for (; !readings.IsEOF(); readings.MoveNext()) {
    const kestrine::dao::Value rate = readings.Fields("SamplesPerSecond").value();
    const kestrine::dao::Value samples = readings.Fields("NumSamples").value();
    if (rate.is_null() || samples.is_null()) continue;
    if (rate.as_double() > 0.0) continue;
    const int32_t n = samples.as_long();
    if (n <= 0) continue;
    const auto key = windows_of(readings.Fields("ReadingData").value(), n);
    if (!key) {
      ++unlinked;  // a decay too short for its window count
      continue;
    }
    auto known = matched.find(*key);
    if (known == matched.end())
      known = matched.emplace(*key, match_windows(*key, window_sets)).first;
    if (known->second < 0) {
      ++unlinked;
      continue;
    }
    readings.Edit();
    readings.Fields("TimeWindows") = kestrine::dao::Value(known->second);
    readings.Update();
  }
  readings.Close();
  window_sets.Close();
  if (unlinked > 0)
    kestrine::prompt::message_box(std::to_string(unlinked) +
                                  " readings could not be linked to a set of time windows and "
                                  "refer to none.");
}

}  // namespace orvex::dbmaint
