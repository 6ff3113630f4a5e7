// Why the import leaves a reading of the file out, stores it off, or stores a value other
// than the file's: one row per reason, in the order the file's summary names them, with
// the summary's words. A reading carries the reasons marked on it from where each is
// decided to the store, which counts them into the file's tally; the summary words every
// line from this table.
//
// Adding a reason is one row of kImportReasons (its enumerator above ImportReason::Count,
// in the same place) plus the line that decides it: `import_state().reasons.mark(...)` on
// the reading being imported, which the store counts as the row's effect says, or
// `call.reasons.add(...)` for one a reader counts as it reads (a dump reader's decoder calls
// `leave_out_reading(...)`, and its driver counts the reading so). Nothing else counts or words
// it: the store counts each row by its effect and the summary words each row. The table
// test (tests/program/import_reasons_test.cpp) then asks for a case that shows it: a file
// whose reading the new line decides, and the line the summary gives for it.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::import {

enum class ImportReason : uint8_t {
  OtherArrayType,
  OtherOnTime,
  MarkedBadByOperator,
  MarkedUnusedInFile,
  NoCurrentNorVpPassedOver,
  NoStationNearby,
  NoElectrodePositions,
  UnreadDate,
  NegativeResistivity,
  CurrentMark9999,
  CurrentZeroOrNone,
  TwoElectrodesAtOnePlace,
  NoVpNorResistivity,
  OffInFile,
  NoCurrentNorVp,
  FileResistivityDiffers,
  CurrentSignDropped,
  VpFromResistivity,
  // Not a reason: the number of them, which the table's rows must match. A reason is
  // added above it.
  Count,
};

// What the reason does to the reading, which also says when the store counts it.
enum class ReasonEffect : uint8_t {
  LeftOut,         // the reading is not stored
  ResistivityOff,  // counted when the reading is stored with its resistivity off
  ReadingOff,      // counted, alone, when the reading is stored off whole
  ValueChanged,    // counted whenever the reading is stored
};

// Who counts it: the reader as it reads the file (into its ReaderCall), or the store from
// the marks the reading carries. The summary names the reader's first.
enum class ReasonCounted : uint8_t { WhileRead, WhenStored };

struct ImportReasonRow {
  ImportReason reason;
  std::string_view name;  // for tests and logs
  // The summary's line is the count, then `one` or `many`, then `words`. In the words of
  // FileResistivityDiffers, "{difference}" stands for the largest difference the file's
  // readings showed.
  std::string_view one;
  std::string_view many;
  std::string_view words;
  ReasonEffect effect;
  ReasonCounted counted;
};

inline constexpr std::array kImportReasons = {
    ImportReasonRow{ImportReason::OtherArrayType, "OtherArrayType", "reading", "readings",
                    "of another array type: passed over, as \"Ignore data not of specified "
                    "type\" asks",
                    ReasonEffect::LeftOut, ReasonCounted::WhileRead},
    ImportReasonRow{ImportReason::OtherOnTime, "OtherOnTime", "reading", "readings",
                    "of another on-time than the one specified: passed over, as \"Specify "
                    "on-time\" asks",
                    ReasonEffect::LeftOut, ReasonCounted::WhileRead},
    ImportReasonRow{ImportReason::MarkedBadByOperator, "MarkedBadByOperator", "reading", "readings",
                    "marked as bad by the operator: passed over, as \"Ignore data skipped by "
                    "operator\" asks",
                    ReasonEffect::LeftOut, ReasonCounted::WhileRead},
    // A Zonge channel (or every channel of a block) marked X is never a reading, whatever
    // the import window says; a reference channel is none either, and is not counted.
    ImportReasonRow{ImportReason::MarkedUnusedInFile, "MarkedUnusedInFile", "reading", "readings",
                    "the file marks as not used (an X on its channel or block): left out",
                    ReasonEffect::LeftOut, ReasonCounted::WhileRead},
    // The import sets such a reading off itself (NoCurrentNorVp); the operator's option then
    // passes it over as it does a reading the operator marked.
    ImportReasonRow{ImportReason::NoCurrentNorVpPassedOver, "NoCurrentNorVpPassedOver", "reading",
                    "readings",
                    "with neither a measured current nor a Vp: passed over, as \"Ignore data "
                    "skipped by operator\" asks",
                    ReasonEffect::LeftOut, ReasonCounted::WhileRead},
    // The distance is the farthest a map position may lie from its station when nobody is
    // there to accept it (elrec_station_lookup.cpp).
    ImportReasonRow{ImportReason::NoStationNearby, "NoStationNearby", "reading", "readings",
                    "with an electrode more than 10 from every station of the Stations Table: "
                    "left out",
                    ReasonEffect::LeftOut, ReasonCounted::WhileRead},
    ImportReasonRow{ImportReason::NoElectrodePositions, "NoElectrodePositions", "reading",
                    "readings", "with all four electrode positions 0: left out",
                    ReasonEffect::LeftOut, ReasonCounted::WhileRead},
    ImportReasonRow{ImportReason::UnreadDate, "UnreadDate", "reading has", "readings have",
                    "a date that cannot be read: stored with the date of the import",
                    ReasonEffect::ValueChanged, ReasonCounted::WhileRead},
    ImportReasonRow{ImportReason::NegativeResistivity, "NegativeResistivity", "reading", "readings",
                    "with a negative apparent resistivity: stored as its absolute value, with "
                    "the resistivity off",
                    ReasonEffect::ResistivityOff, ReasonCounted::WhenStored},
    ImportReasonRow{ImportReason::CurrentMark9999, "CurrentMark9999", "reading", "readings",
                    "without a measured current (the instrument wrote 9999 mA): stored with the "
                    "resistivity off",
                    ReasonEffect::ResistivityOff, ReasonCounted::WhenStored},
    ImportReasonRow{ImportReason::CurrentZeroOrNone, "CurrentZeroOrNone", "reading", "readings",
                    "without a measured current (a current of 0 or none): stored with the "
                    "file's resistivity and Vp, with the resistivity off",
                    ReasonEffect::ResistivityOff, ReasonCounted::WhenStored},
    ImportReasonRow{ImportReason::TwoElectrodesAtOnePlace, "TwoElectrodesAtOnePlace", "reading",
                    "readings",
                    "with two electrodes at one place (no geometric factor): stored without a "
                    "resistivity, with the resistivity off",
                    ReasonEffect::ResistivityOff, ReasonCounted::WhenStored},
    // Its reading is off whole as well, yet it is counted as a resistivity off is: beside
    // the other reasons of its resistivity, not alone.
    ImportReasonRow{ImportReason::NoVpNorResistivity, "NoVpNorResistivity", "reading", "readings",
                    "with neither a Vp nor a resistivity above 0: stored without a "
                    "resistivity, with the reading off",
                    ReasonEffect::ResistivityOff, ReasonCounted::WhenStored},
    // The store's own reason: a reading stored with its resistivity off for none of the
    // import's reasons was given so by the file or its reader.
    ImportReasonRow{ImportReason::OffInFile, "OffInFile", "reading", "readings",
                    "with the resistivity off as the file gives it", ReasonEffect::ResistivityOff,
                    ReasonCounted::WhenStored},
    ImportReasonRow{ImportReason::NoCurrentNorVp, "NoCurrentNorVp", "reading", "readings",
                    "with neither a measured current nor a Vp (a current of 0 or none, and a Vp "
                    "of 0 or none): stored with the reading off",
                    ReasonEffect::ReadingOff, ReasonCounted::WhenStored},
    ImportReasonRow{ImportReason::FileResistivityDiffers, "FileResistivityDiffers", "reading",
                    "readings",
                    "whose resistivity in the file is not the one their Vp, current and "
                    "electrode positions give (by up to {difference} %): stored with the "
                    "resistivity these give",
                    ReasonEffect::ValueChanged, ReasonCounted::WhenStored},
    ImportReasonRow{ImportReason::CurrentSignDropped, "CurrentSignDropped", "reading", "readings",
                    "with a negative current in the file: stored as its magnitude, as every "
                    "current is",
                    ReasonEffect::ValueChanged, ReasonCounted::WhenStored},
    ImportReasonRow{ImportReason::VpFromResistivity, "VpFromResistivity", "reading", "readings",
                    "without a Vp in the file: stored with the Vp their resistivity, current and "
                    "electrode positions give",
                    ReasonEffect::ValueChanged, ReasonCounted::WhenStored},
};

inline constexpr std::size_t kImportReasonCount = kImportReasons.size();

constexpr std::size_t reason_index(ImportReason r) { return static_cast<std::size_t>(r); }

// Each row stands at the place of its enumerator, so that a reason indexes its row.
constexpr bool rows_follow_the_enumeration() {
  for (std::size_t i = 0; i < kImportReasonCount; ++i)
    if (reason_index(kImportReasons[i].reason) != i) return false;
  return true;
}
static_assert(kImportReasonCount == reason_index(ImportReason::Count),
              "kImportReasons: a reason of the enumeration has no row");
static_assert(rows_follow_the_enumeration(),
              "kImportReasons: one row per ImportReason, in the order of the enumeration");

constexpr const ImportReasonRow& reason_row(ImportReason r) {
  return kImportReasons[reason_index(r)];
}

// The reasons marked on the reading being imported: those its reader and the store's
// steps mark, and those the completion of its values decided (the relative difference
// between the file's resistivity and the one formed with FileResistivityDiffers). Each
// completion decides its reasons afresh, so that none is left from a completion before
// whose reading was never stored.
class ReadingReasons {
 public:
  void mark(ImportReason r) { marks_.set(reason_index(r)); }
  void set(ImportReason r, bool marked) { marks_.set(reason_index(r), marked); }
  bool has(ImportReason r) const {
    return marks_.test(reason_index(r)) || completed_.test(reason_index(r));
  }
  void mark_resistivity_difference(double relative) {
    mark(ImportReason::FileResistivityDiffers);
    resistivity_difference_ = relative;
  }
  double resistivity_difference() const { return resistivity_difference_; }
  // The reasons a completion decided (every one it marked), in place of those the one
  // before decided; the reader's own marks stay.
  void take_completion(const ReadingReasons& decided) {
    completed_ = decided.marks_ | decided.completed_;
    resistivity_difference_ = decided.resistivity_difference_;
  }

 private:
  std::bitset<kImportReasonCount> marks_;
  std::bitset<kImportReasonCount> completed_;
  double resistivity_difference_ = 0;
};

// How many readings of a file each reason took, and the largest resistivity difference
// among those counted under FileResistivityDiffers.
class ReasonTally {
 public:
  void add(ImportReason r, int32_t n = 1) { counts_[reason_index(r)] += n; }
  int32_t count(ImportReason r) const { return counts_[reason_index(r)]; }
  double largest_resistivity_difference() const { return largest_difference_; }
  void note_resistivity_difference(double relative) {
    if (relative > largest_difference_) largest_difference_ = relative;
  }
  // The two tallies of one file, the reader's and the store's, as one.
  ReasonTally& operator+=(const ReasonTally& other);

 private:
  std::array<int32_t, kImportReasonCount> counts_{};
  double largest_difference_ = 0;
};

// The summary's line of `row` for `count` readings (count above 0), "\r\n" not included.
std::string reason_line(const ImportReasonRow& row, int32_t count, const ReasonTally& tally);

}  // namespace orvex::import
