#include "export/export_chargeability.h"

#include "db/readings/survey_types.h"
#include "processing/decay/decay_engine.h"
#include "processing/decay/decay_edits.h"

#include <optional>

namespace orvex::output {

ReadingChargeability export_chargeability(kestrine::dao::Recordset& rs,
                                          db::FieldOrder& decay_columns, const ReadingColumns& cols,
                                          const ExportMxInterval& interval, int32_t output_emc,
                                          int32_t output_count, processing::DecayOutputs& outputs) {
  float start = interval.start, end = interval.end;
  if (interval.readings_own) {
    const std::optional<double> own_start = cols.optional_number(ReadingColumn::MxStart);
    const std::optional<double> own_end = cols.optional_number(ReadingColumn::MxEnd);
    if (own_start && own_end && 0 < *own_start && *own_start < *own_end) {
      start = static_cast<float>(*own_start);
      end = static_cast<float>(*own_end);
    }
  }
  ReadingChargeability c;
  processing::process_reading_decay(static_cast<int16_t>(processing::DecayAction::RecalculateOnly),
                                    rs, decay_columns, output_emc, start, end, c.mx, c.total,
                                    c.first_secondary_voltage, 0, output_count, outputs);
  const bool time_domain =
      cols.number_or(ReadingColumn::DataType, 0) != db::code(db::DataType::FrequencyDomain);
  if (interval.readings_own && time_domain && output_emc != 1) {
    const double stored = cols.number_or(ReadingColumn::Mx, -99999);
    if (stored > -9999) c.mx = static_cast<float>(stored);
  }
  return c;
}

void ReadingsWindowsTally::add(std::optional<int32_t> set, std::optional<double> mx_start,
                               std::optional<double> mx_end, int32_t count) {
  if (!set) return;
  std::optional<std::pair<float, float>> interval;
  if (mx_start && mx_end && 0 < *mx_start && *mx_start < *mx_end)
    interval = std::make_pair(static_cast<float>(*mx_start), static_cast<float>(*mx_end));
  for (Use& u : uses_)
    if (u.set == *set && u.interval == interval) {
      u.count += count;
      return;
    }
  uses_.push_back({*set, interval, count});
}

void ReadingsWindowsTally::add(const ReadingColumns& cols) {
  int32_t set = 0;
  add(cols.read(ReadingColumn::TimeWindows, set) ? std::optional<int32_t>(set) : std::nullopt,
      cols.optional_number(ReadingColumn::MxStart), cols.optional_number(ReadingColumn::MxEnd));
}

int32_t ReadingsWindowsTally::set_id() const {
  int32_t chosen = -1, largest = 0;
  for (const Use& u : uses_) {
    int32_t n = 0;
    for (const Use& v : uses_) n += v.set == u.set ? v.count : 0;
    if (n > largest || (n == largest && u.set < chosen)) {
      largest = n;
      chosen = u.set;
    }
  }
  return chosen;
}

std::optional<std::pair<float, float>> ReadingsWindowsTally::interval() const {
  const int32_t set = set_id();
  const Use* best = nullptr;
  for (const Use& u : uses_)
    if (u.set == set && u.interval && (!best || u.count > best->count)) best = &u;
  if (!best) return std::nullopt;
  return best->interval;
}

}  // namespace orvex::output
