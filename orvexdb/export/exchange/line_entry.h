// One entry of a line's data matrix: a reading, or the running sums of its repeat
// readings with a count for every sum, and its table of output windows.
#pragma once

#include "export/selection/output_reading_record.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

// Rows 1 to the output window count, columns 0 to 3, single precision: for time-domain
// data the number of values and their sum; for frequency-domain data the number of
// values, the sums of the two parts and of the sixth decay value (-9999 once one was
// negative); for TEM the samples or working values in column 1.
class WindowTable {
 public:
  WindowTable() = default;
  explicit WindowTable(int32_t rows) { reset(rows); }
  // A copy holds its cells itself, wherever the table's are.
  WindowTable(const WindowTable& other)
      : rows_(other.rows_), own_(other.cells_, other.cells_ + other.size()), cells_(own_.data()) {}
  WindowTable& operator=(const WindowTable& other) {
    if (this != &other) {
      own_.assign(other.cells_, other.cells_ + other.size());
      rows_ = other.rows_;
      cells_ = own_.data();
    }
    return *this;
  }
  // A move takes the cells where they are, lent ones too.
  WindowTable(WindowTable&& other) noexcept
      : rows_(other.rows_), own_(std::move(other.own_)), cells_(other.cells_) {
    other.forget();
  }
  WindowTable& operator=(WindowTable&& other) noexcept {
    if (this != &other) {
      own_ = std::move(other.own_);
      rows_ = other.rows_;
      cells_ = other.cells_;
      other.forget();
    }
    return *this;
  }
  ~WindowTable() = default;

  int32_t rows() const { return rows_; }
  // Rows of zeros, as a new table of that many rows, in the storage the table holds itself.
  void reset(int32_t rows) {
    rows_ = rows < 0 ? 0 : rows;
    own_.assign(size(), 0.0f);
    cells_ = own_.data();
  }
  // Rows of zeros in `lent`, room for 4 cells a row that outlives the table's use of it
  // (a line's matrix lends each of its entries a part of one array): 100,000 entries then
  // cost no allocation each.
  void reset(int32_t rows, float* lent) {
    rows_ = rows < 0 ? 0 : rows;
    own_.clear();
    cells_ = lent;
    std::fill(cells_, cells_ + size(), 0.0f);
  }
  float& operator()(int32_t row, int32_t column) { return cells_[index(row, column)]; }
  float operator()(int32_t row, int32_t column) const { return cells_[index(row, column)]; }

 private:
  std::size_t size() const { return 4 * static_cast<std::size_t>(rows_); }
  std::size_t index(int32_t row, int32_t column) const {
    if (row < 1 || row > rows_ || column < 0 || column > 3)
      throw std::out_of_range("window table cell out of range");
    return static_cast<std::size_t>(row - 1) * 4 + static_cast<std::size_t>(column);
  }
  void forget() {
    rows_ = 0;
    own_.clear();
    cells_ = own_.data();
  }
  int32_t rows_ = 0;
  std::vector<float> own_;
  // own_.data(), or the lent cells.
  float* cells_ = nullptr;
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

// The fields of a reading record (db/readings/reading_record.h) that the walk fills and
// the writers read, under the record's names: a line of 100,000 readings holds as many
// entries, and the whole record, twice the size, cost the walk more than the rest of its
// work to make and free.
struct LineEntry : ReadingGeometry {
  std::string Component;
  double PlotPoint = 0;
  double NLevel = 0;
  double PseudoDepth = 0;
  double PlotPointX = 0, PlotPointY = 0;
  double MapPlotPointX = 0, MapPlotPointY = 0;
  double ReadingDateTime = 0;
  double UNIXTime = 0;
  double SelfPotential = 0;
  double PrimaryVoltage = 0;
  double ApparentResistivityError = 0;
  double ApparentResistivityModel = 0;
  double Mx = 0;
  double MxError = 0;
  double MxModel = 0;
  double SD = 0;
  double TelluricAmplitude = 0, RateOfDecay = 0, AreaOfDecay = 0;
  double ContactResistance = 0;
  int32_t DataType = 0;    // a DataType code (survey_types.h) as the row holds it
  int32_t SurveyType = 0;  // a SurveyType code as the row holds it
  int32_t ReadingChannel = 0;
  int32_t NumSamples = 0;
  int32_t RepeatCount = 0;
  // The counts of the current's, the Mx error's and the Mx model's sums.
  int32_t CurrentCount = 0;
  int32_t MxErrorCount = 0;
  int32_t MxModelCount = 0;
  float TransmitterCurrent = 0;
  float Gain = 0;
  float SamplesPerSecond = 0;
  float RampWidth = 0;
  float Dipole = 0;
  float TxDipole = 0, RxDipole = 0;
  float TxFreq = 0;
  float RxOffsetX = 0, RxOffsetY = 0;
  float Tau = 0;
  int16_t UseRes = 0;
  int16_t UseIP = 0;
  int16_t UseReading = 0;
  // The counts of the other sums.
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
  // The sum, then the mean, of the resistivities formed again at export from Vp, I and the
  // geometric factor (the stored value only where the current or the factor is none),
  // never the stored column as it stands: what the formats write as the resistivity. (The
  // entry holds no stored resistivity to be taken for it.)
  double FormedResistivity = 0;
  // Model minus measured values, and that difference over the error, once finished.
  double ResDiff = 0, ResZ = 0, MxDiff = 0, MxZ = 0;
  WindowTable window_table;
};

}  // namespace orvex::output
