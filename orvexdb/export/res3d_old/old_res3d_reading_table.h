// The older Res3dinv writer's own table of loaded readings: slots that repeated readings
// are combined into, their order in the file, which reading went into which slot, and
// what the later stages of that writer read from it.
#pragma once

#include "export/output_left_out.h"
#include "export/res3d/res3d_export_state.h"
#include "export/selection/output_reading_record.h"

#include "dao/dao.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::output {

// The fields of a reading record (db/readings/reading_record.h) that the writer's stages
// fill and read, under the record's names: a survey's slots run to a hundred thousand, and
// the whole record, three times the size, cost the load more to make and free than the
// rest of its work on a reading.
struct OldRes3dReading : ReadingGeometry {
  int32_t DataType = 0;    // a DataType code (survey_types.h) as the row holds it
  int32_t SurveyType = 0;  // a SurveyType code as the row holds it
  int32_t DownholeDataType = 0;
  int32_t ReadingSense = 0;
  int16_t UseRes = 0;
  int16_t UseIP = 0;
  int16_t UseReading = 0;
  double PlotPoint = 0;
  double NLevel = 0;
  double PlotPointX = 0, PlotPointY = 0;
  double MapPlotPointX = 0, MapPlotPointY = 0;
  float TxDipole = 0;
  float RxDipole = 0;
  float TransmitterCurrent = 0;
  double PrimaryVoltage = 0;
  double ApparentResistivity = 0;
  double ApparentResistivityError = 0;
  double Mx = 0;
  double MxError = 0;
};

// One slot: the reading's values (sums while loading, means after the finishing pass)
// and the counts of the values summed.
struct OldRes3dSlot {
  OldRes3dReading reading;
  int32_t voltage_count = 0;
  int32_t resistivity_count = 0;
  // After the finishing pass also the kind of ApparentResistivityError: 0 a voltage error
  // (divided by the current, times 1000), 1 or more a resistivity error.
  int32_t resistivity_error_count = 0;
  int32_t chargeability_count = 0;
  int32_t chargeability_error_count = 0;
  // Whether the slot's estimates may be stored into its readings.
  bool res_write_back = false;
  bool mx_write_back = false;
  // "Only output positive Mx" kept a chargeability of 0 or less out of the slot: a
  // reading's when it was loaded, or the slot's mean when it was finished. The end message
  // gives that reason for the missing IP.
  bool ip_not_positive = false;
};

struct OldRes3dLoadedReading {
  int32_t reading_id = 0;
  int32_t slot = 0;
  // Whether the reading held an error of its own (above 0) when it was loaded.
  bool resistivity_error_stored = false;
  bool mx_error_stored = false;
};

class OldRes3dReadingTable {
 public:
  // Empties the table for a run expecting `count` slots: storage smaller than that is
  // made anew, larger storage is kept and overwritten.
  void prepare(int32_t count);
  // A new, empty slot at file position `position` (1 to slot_count() + 1); the later
  // positions move up by one. The storage grows by 32 slots when it is full.
  int32_t insert_slot(int32_t position);
  // Room for `readings` slots in the storage, so that growing to them moves no slot; the
  // capacity the table reports is the one prepare and insert_slot give it.
  void reserve_slots(std::size_t readings);

  int32_t slot_count() const { return slot_count_; }
  int32_t capacity() const { return capacity_; }
  // Slot k, 1 to slot_count().
  OldRes3dSlot& slot(int32_t k) { return slots_.at(static_cast<std::size_t>(k - 1)); }
  const OldRes3dSlot& slot(int32_t k) const { return slots_.at(static_cast<std::size_t>(k - 1)); }
  // The slot number at file position p, 1 to slot_count().
  int32_t slot_at(int32_t p) const { return order_.at(static_cast<std::size_t>(p - 1)); }
  OldRes3dSlot& slot_at_position(int32_t p) { return slot(slot_at(p)); }
  const OldRes3dSlot& slot_at_position(int32_t p) const { return slot(slot_at(p)); }

  // Each loaded reading in load order with the slot it went into.
  std::vector<OldRes3dLoadedReading> loaded;
  // 0 until the first reading is loaded; then 1 when its transmitter line runs north or
  // south ("N" or "S" last), else -1.
  int32_t line_orientation = 0;
  // Slots with a voltage and a resistivity, set by the finishing pass.
  int32_t resistivity_count = 0;

 private:
  static constexpr int32_t kGrowth = 32;
  std::vector<OldRes3dSlot> slots_;
  std::vector<int32_t> order_;
  int32_t capacity_ = 0;
  int32_t slot_count_ = 0;
};

// One run of the older writer: what its reading selection hands to the header, data
// and topography stages. Each run has its own, passed down its stages.
struct OldRes3dRun {
  OldRes3dReadingTable table;
  bool drillholes_loaded = false;
  // The readings chosen, those the conditions and the rows' values left out, and those
  // taken into slots: the end messages count them.
  LeftOutTally left_out;
  // The rows of the readings query, in its order.
  kestrine::dao::Recordset readings;
  // What the sections it shares with the Res3dinv writer read.
  Res3dRun res3d;
};

}  // namespace orvex::output
