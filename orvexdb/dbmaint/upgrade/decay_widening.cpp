#include "dbmaint/upgrade/decay_widening.h"

#include "db/db_helpers.h"

#include <cstring>

namespace orvex::dbmaint {

std::optional<kestrine::dao::Bytes> widen_decay_blob(const kestrine::dao::Bytes& old, int32_t n) {
  if (n <= 0) return std::nullopt;
  const std::size_t block = 4 * static_cast<std::size_t>(n);
  if (old.size() < 3 * block) return std::nullopt;
  const std::uint8_t* times = old.data();
  const std::uint8_t* values = old.data() + block;
  const std::uint8_t* widths = old.data() + 2 * block;
  kestrine::dao::Bytes wide(6 * block, 0);
  std::memcpy(wide.data(), times, block);
  std::memcpy(wide.data() + block, widths, block);
  // Block 3 stays zero; the working, second working and unedited values start equal.
  for (int k = 3; k < 6; ++k) std::memcpy(wide.data() + k * block, values, block);
  return wide;
}

WideningCounts widen_stored_decays(kestrine::dao::Database& db) {
  WideningCounts counts;
  kestrine::dao::Recordset rs = db::open_kept(db, "SELECT * FROM [Readings Data Table]");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const kestrine::dao::Value rate = rs.Fields("SamplesPerSecond").value();
    const kestrine::dao::Value samples = rs.Fields("NumSamples").value();
    if (rate.is_null() || samples.is_null()) {
      ++counts.left_alone;
      continue;
    }
    if (rate.as_single() != 0.0f) continue;  // a time series keeps its samples
    const int32_t n = samples.as_long();
    if (n <= 0) continue;
    const kestrine::dao::Value blob = rs.Fields("ReadingData").value();
    if (blob.is_null()) {
      ++counts.left_alone;
      continue;
    }
    const kestrine::dao::Bytes& old = blob.as_bytes();
    if (old.size() == 24 * static_cast<std::size_t>(n)) continue;
    const auto wide = widen_decay_blob(old, n);
    if (!wide) {
      ++counts.left_alone;
      continue;
    }
    rs.Edit();
    rs.Fields("ReadingData") = kestrine::dao::Value(*wide);
    rs.Update();
    ++counts.widened;
  }
  rs.Close();
  return counts;
}

}  // namespace orvex::dbmaint
