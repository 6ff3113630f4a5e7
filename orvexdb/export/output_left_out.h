// What a run left out of its files or wrote as missing, counted by reason, for the lines
// its end message adds: a message that says "complete" says too what is not in the files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// The reasons the writers give, in one wording.
inline constexpr std::string_view kLeftWithoutVoltage = "without a primary voltage";
inline constexpr std::string_view kLeftWithoutResistivity = "without a usable resistivity";
inline constexpr std::string_view kLeftWithoutGeometricTerm =
    "whose electrodes give a geometric factor of 0";
inline constexpr std::string_view kLeftWithoutCurrent = "with a current of 0 or less";
inline constexpr std::string_view kLeftWithoutValue = "without a resistivity or a voltage";
inline constexpr std::string_view kLeftWithoutChargeability = "without a usable chargeability";
inline constexpr std::string_view kLeftMxNotPositive =
    "with an Mx of 0 or less (\"Only output positive Mx\")";
inline constexpr std::string_view kLeftNotInUse = "not in use";
inline constexpr std::string_view kLeftOtherWindowSet = "of another window set";
inline constexpr std::string_view kLeftOutsideClip = "outside the clip limits";
inline constexpr std::string_view kLeftLineWithoutValues =
    "of lines without a usable resistivity or IP";

// What the counts count, for their wording ("1 datum", "25 IP data", "3 readings").
enum class LeftOutItems { Data, DcData, IpData, Readings };

// The count and its items' word, a blank either side of it: "1 datum ", "3 readings ".
std::string counted_items(LeftOutItems items, int32_t n);

class LeftOutTally {
 public:
  // `n` items left out of the files, for the reason ("without a usable resistivity").
  void left_out(LeftOutItems items, std::string_view reason, int32_t n = 1);
  // `n` values written as the format's missing value, for the reason.
  void written_missing(LeftOutItems items, std::string_view reason, int32_t n = 1);
  void add(const LeftOutTally& other);

  // The lines for the end message: "\n\nLeft out of the file:" (or "files") and a line a
  // reason, then "\n\nWritten as missing:" and its lines; empty when nothing was.
  std::string text(bool several_files = false) const;

 private:
  struct Entry {
    LeftOutItems items;
    std::string reason;
    int32_t count = 0;
  };
  static void count(std::vector<Entry>& entries, LeftOutItems items, std::string_view reason,
                    int32_t n);
  std::vector<Entry> left_out_, missing_;
};

// The line an end message adds when the press stored default errors in readings that
// had none ("\n\nDefault errors were stored in 12 readings without errors of their
// own."); empty for none.
std::string stored_default_errors_text(int32_t readings);

}  // namespace orvex::output
