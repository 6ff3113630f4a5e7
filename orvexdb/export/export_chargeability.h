// A reading's chargeability as the exports write it: the readings' own unless the user
// chose another Mx interval or window set for the export.
#pragma once

#include "dao/dao.h"
#include "db/readings/field_order.h"
#include "export/reading_columns.h"
#include "processing/decay/decay_outputs.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orvex::output {

// The Mx interval (ms) of an export, and whether each reading is written over its own
// (the window still shows what the readings hold) or every reading over this one.
struct ExportMxInterval {
  float start = 0, end = 0;
  bool readings_own = false;
};

struct ReadingChargeability {
  float mx = -9999, total = -9999, first_secondary_voltage = 0;
};

// Runs the decay engine on the recordset's row, storing nothing: over the reading's own
// MxStart and MxEnd where the export writes the readings' own and the reading holds an
// interval (0 < start < end), otherwise over the export's. `outputs` receives the
// output windows (output_count > 0). Where the readings' own are written, a time-domain
// reading without EM correction keeps the Mx stored with it (as the instrument's file or
// its last recalculation gave it): a recalculation of the file's windows differs from the
// instrument's own figure in the last digits.
ReadingChargeability export_chargeability(kestrine::dao::Recordset& rs,
                                          db::FieldOrder& decay_columns, const ReadingColumns& cols,
                                          const ExportMxInterval& interval, int32_t output_emc,
                                          int32_t output_count, processing::DecayOutputs& outputs);

// The window set and Mx interval most of a line's readings hold, counted reading by
// reading (or by groups of readings that hold the same).
class ReadingsWindowsTally {
 public:
  void add(std::optional<int32_t> set, std::optional<double> mx_start, std::optional<double> mx_end,
           int32_t count = 1);
  // The reading's TimeWindows, MxStart and MxEnd.
  void add(const ReadingColumns& cols);
  // The set most readings use, a tie keeping the lower ID; -1 when none holds one.
  int32_t set_id() const;
  // The interval (0 < start < end) most readings of that set were processed with.
  std::optional<std::pair<float, float>> interval() const;

 private:
  struct Use {
    int32_t set;
    std::optional<std::pair<float, float>> interval;
    int32_t count;
  };
  std::vector<Use> uses_;
};

}  // namespace orvex::output
