#include "import/import_reasons.h"

#include "base/pattern_format.h"

namespace orvex::import {

ReasonTally& ReasonTally::operator+=(const ReasonTally& other) {
  for (std::size_t i = 0; i < kImportReasonCount; ++i) counts_[i] += other.counts_[i];
  note_resistivity_difference(other.largest_difference_);
  return *this;
}

std::string reason_line(const ImportReasonRow& row, int32_t count, const ReasonTally& tally) {
  std::string words(row.words);
  constexpr std::string_view kDifference = "{difference}";
  if (const std::size_t at = words.find(kDifference); at != std::string::npos)
    words.replace(
        at, kDifference.size(),
        kestrine::base::format_pattern(tally.largest_resistivity_difference() * 100, "0.0"));
  return std::to_string(count) + " " + std::string(count == 1 ? row.one : row.many) + " " + words;
}

}  // namespace orvex::import
