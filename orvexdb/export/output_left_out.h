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
inline constexpr std::string_view kLeftResistivityOff = "whose resistivity is set off";
inline constexpr std::string_view kLeftVoltageNotPositive = "with a primary voltage of 0 or less";
inline constexpr std::string_view kLeftWithoutHolePosition =
    "whose drillhole electrodes have no stored position";
inline constexpr std::string_view kLeftWithoutPlotPoint = "without a plot point";
inline constexpr std::string_view kLeftWithoutPosition = "with an electrode without a position";
inline constexpr std::string_view kLeftBelowSurface =
    "with electrodes below the surface (\"Use downhole electrodes\" off)";
// What the selection's conditions leave out of the chosen lines and nodes.
inline constexpr std::string_view kLeftOtherDataType = "of the other survey data type";
inline constexpr std::string_view kLeftOtherArrayType = "of another array type";
inline constexpr std::string_view kLeftOtherComponent = "of another component";
inline constexpr std::string_view kLeftOtherSense = "of another data sense";
inline constexpr std::string_view kLeftOutsideLevels = "outside the N-level limits";
inline constexpr std::string_view kLeftOutsideDepths = "outside the pseudodepth limits";
inline constexpr std::string_view kLeftOtherDipole = "of another receiver dipole";

// The reason a datum's IP is counted under when it is written as missing or left out:
// with "Only output positive Mx" ticked (`positive_mx_only`), a chargeability of 0 or
// less kept out of the datum gives kLeftMxNotPositive, be it the mean `mx` of the
// `ip_count` readings its IP was formed from (-999 and below being the no-value marker,
// not a chargeability) or, with none, a reading's that the selection did not take
// (`reading_not_positive`); every other kLeftWithoutChargeability.
std::string_view missing_ip_reason(bool positive_mx_only, int32_t ip_count, double mx,
                                   bool reading_not_positive);

// What a format's data files hold of each datum, which decides what its end message
// counts as left out of the file and what as written as missing. Each format's record
// says it (OutputWriter::file_values) and its family's counting reads it there, never the
// format's code. The exchange formats, whose files differ more, name a counting rule in
// their exchange part instead (ExchangeFormat::count_line).
enum class FileValues : uint8_t {
  // The resistivity and IP on the datum's line: a datum without a resistivity, or a
  // reading whose resistivity is set off, is left out, a missing IP written as missing
  // (Res2dinv, ResistivityImager2D, Res3dinv).
  ResistivityWithIp,
  // A resistivity per datum and no IP: a datum without a usable resistivity, or a
  // reading whose resistivity is set off, is left out; no IP is counted (R2).
  Resistivity,
  // DC and IP data in files of their own: each file leaves out the data it has no value
  // for (UBC 2-D, UBC DCIP3D).
  DcAndIpApart,
};

// What the counts count, for their wording ("1 datum", "25 IP data", "3 readings").
enum class LeftOutItems { Data, DcData, IpData, Readings };

// The count and its items' word, a blank either side of it: "1 datum ", "3 readings ".
std::string counted_items(LeftOutItems items, int32_t n);

class LeftOutTally {
 public:
  // The readings of the lines and nodes the run was asked for, before its conditions.
  void chosen(int32_t readings);
  // `n` of them that the selection's conditions leave out, for the reason.
  void left_out_of_selection(std::string_view reason, int32_t n);
  // Readings the writer took into its data, and the data they gave (repeats merged).
  void taken(int32_t readings, int32_t data);
  // `n` items left out of the files, for the reason ("without a usable resistivity").
  void left_out(LeftOutItems items, std::string_view reason, int32_t n = 1);
  // `n` values written as the format's missing value, for the reason.
  void written_missing(LeftOutItems items, std::string_view reason, int32_t n = 1);
  void add(const LeftOutTally& other);

  // The lines for the end message, empty when nothing was left out or written as
  // missing. When readings were left out, they start with how the readings chosen add up
  // ("\n\nOf the 30 readings chosen, 20 gave 18 data."); then "\n\nLeft out of the
  // selection:" and a line a reason, "\n\nLeft out of the file:" (or "files") and its
  // lines, "\n\nWritten as missing:" and its lines.
  std::string text(bool several_files = false) const;

  int32_t chosen_readings() const { return chosen_; }
  int32_t taken_readings() const { return taken_readings_; }
  int32_t taken_data() const { return taken_data_; }
  // The readings it counts as left out, of the selection and of the files; data left out
  // of the files are not among them.
  int32_t left_out_readings() const;

 private:
  struct Entry {
    LeftOutItems items;
    std::string reason;
    int32_t count = 0;
  };
  static void count(std::vector<Entry>& entries, LeftOutItems items, std::string_view reason,
                    int32_t n);
  std::vector<Entry> selection_, left_out_, missing_;
  int32_t chosen_ = 0, taken_readings_ = 0, taken_data_ = 0;
};

// The line an end message adds when the press stored default errors in readings that
// had none ("\n\nDefault errors were stored in 12 readings without errors of their
// own."); empty for none.
std::string stored_default_errors_text(int32_t readings);

}  // namespace orvex::output
