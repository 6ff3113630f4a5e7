// One entry of a line's data matrix: a reading, or the running sums of its repeat
// readings with a count for every sum, and its table of output windows.
#pragma once

#include "db/readings/reading_record.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvex::output {

// Rows 1 to the output window count, columns 0 to 3, single precision: for time-domain
// data the number of values and their sum; for frequency-domain data the number of
// values, the sums of the two parts and of the sixth decay value (-9999 once one was
// negative); for TEM the samples or working values in column 1.
class WindowTable {
 public:
  WindowTable() = default;
  explicit WindowTable(int32_t rows) : rows_(rows < 0 ? 0 : rows), cells_(4 * rows_, 0.0f) {}
  int32_t rows() const { return rows_; }
  // Rows of zeros, as a new table of that many rows, in the storage the table has.
  void reset(int32_t rows) {
    rows_ = rows < 0 ? 0 : rows;
    cells_.assign(4 * static_cast<std::size_t>(rows_), 0.0f);
  }
  float& operator()(int32_t row, int32_t column) { return cells_.at(index(row, column)); }
  float operator()(int32_t row, int32_t column) const { return cells_.at(index(row, column)); }

 private:
  std::size_t index(int32_t row, int32_t column) const {
    if (row < 1 || row > rows_ || column < 0 || column > 3)
      throw std::out_of_range("window table cell out of range");
    return static_cast<std::size_t>(row - 1) * 4 + static_cast<std::size_t>(column);
  }
  int32_t rows_ = 0;
  std::vector<float> cells_;
};

// A primary voltage that is the missing-value marker (-9999, -99999), as the rows and the
// entries' means hold it.
inline bool missing_voltage(double vp) { return vp < -9990; }
// A window of a window table that holds the missing-value marker -9999.
inline bool missing_window_value(float value) { return std::fabs(value + 9999.0f) <= 0.1f; }

// The groups of an entry's fields a format may do without: a group the format does not
// write is not read from its row, whose columns each cost their decoding on every row.
// The stations, positions, plot point positions, line labels and numbers, the array and
// data types, the values the entry sums with SD and the self potential, and the windows
// are read always.
struct LineEntryFields {
  bool map_positions = true;      // MapC1X to MapP2Y
  bool dipoles = true;            // TxDipole, RxDipole
  bool times = true;              // TxFreq, ReadingDateTime
  bool levels = true;             // PlotPoint, PseudoDepth, NLevel
  bool repeat_count = true;       // RepeatCount
  bool decay_measures = true;     // TelluricAmplitude, RateOfDecay, AreaOfDecay, Tau,
                                  // ContactResistance
  bool models_and_errors = true;  // the model values and errors of resistivity and IP
};

struct LineEntry : db::ReadingRecord {
  // The counts of the sums (the record's own count fields are not used here).
  int32_t VpCount = 0;
  int32_t CRxCount = 0;
  int32_t ResCount = 0;
  int32_t ResModelCount = 0;
  int32_t ResErrorCount = 0;
  int32_t IPCount = 0;
  // Rows whose resistivity could not be formed: their voltage is the missing-value marker.
  int32_t ResNoVoltageCount = 0;
  // Rows counted among the voltages whose voltage is the missing-value marker: the marker
  // stays out of the voltage's mean, so a repeat with a voltage keeps its own.
  int32_t MissingVpCount = 0;
  // CurrentCount, MxModelCount and MxErrorCount are the record's own fields.
  // The sum, then the mean, of the resistivities formed again at export from Vp, I and the
  // geometric factor (the stored value only where the current or the factor is none),
  // never the stored column as it stands: what the formats write as the resistivity.
  double FormedResistivity = 0;
  // Model minus measured values, and that difference over the error, once finished.
  double ResDiff = 0, ResZ = 0, MxDiff = 0, MxZ = 0;
  WindowTable window_table;

 private:
  // The record's stored resistivity is not the entry's: an entry's resistivity is the one
  // formed again, above, so the stored field cannot be named through an entry.
  using db::ReadingRecord::ApparentResistivity;
};

}  // namespace orvex::output
