#include "export/res3d_old/old_res3d_slot_placement.h"

namespace orvex::output {

namespace {

enum class Outcome { After, Next, Equal };

// Line numbers count as equal when the reading's lies in (s - 0.1, s + 0.01].
Outcome compare_line(double s, double n) {
  if (s + 0.01 < n) return Outcome::After;
  if (s - 0.1 >= n) return Outcome::Next;
  return Outcome::Equal;
}

// Stations count as equal within (s - 0.01, s + 0.01].
Outcome compare_station(double s, double n) {
  if (s + 0.01 < n) return Outcome::After;
  if (s - 0.01 >= n) return Outcome::Next;
  return Outcome::Equal;
}

// Depths run the other way: the deeper reading comes first.
Outcome compare_depth(double s, double n) {
  if (s - 0.01 > n) return Outcome::After;
  if (s + 0.01 <= n) return Outcome::Next;
  return Outcome::Equal;
}

Outcome compare(const OldRes3dPlacementKeys& s, const OldRes3dPlacementKeys& n) {
  for (std::size_t i = 0; i < s.line_numbers.size(); ++i) {
    const Outcome o = compare_line(s.line_numbers[i], n.line_numbers[i]);
    if (o != Outcome::Equal) return o;
  }
  const Outcome steps[] = {
      compare_station(s.C1, n.C1),         compare_station(s.C2, n.C2),
      compare_depth(s.C1Depth, n.C1Depth), compare_station(s.P1, n.P1),
      compare_station(s.P2, n.P2),         compare_depth(s.P1Depth, n.P1Depth)};
  for (const Outcome o : steps)
    if (o != Outcome::Equal) return o;
  return Outcome::Equal;
}

}  // namespace

OldRes3dPlacementKeys old_res3d_slot_keys(const OldRes3dSlot& slot) {
  const OldRes3dReading& r = slot.reading;
  OldRes3dPlacementKeys k;
  k.survey_type = r.SurveyType;
  k.line_numbers = {r.TxLineNumber, r.Tx2LineNumber, r.RxLineNumber, r.Rx2LineNumber};
  k.C1 = r.C1, k.C2 = r.C2, k.C1Depth = r.C1Depth;
  k.P1 = r.P1, k.P2 = r.P2, k.P1Depth = r.P1Depth;
  return k;
}

int32_t place_old_res3d_reading(OldRes3dReadingTable& table, const OldRes3dPlacementKeys& reading,
                                bool output_average, bool& is_new) {
  is_new = true;
  for (int32_t p = table.slot_count(); p >= 1; --p) {
    const OldRes3dPlacementKeys s = old_res3d_slot_keys(table.slot_at_position(p));
    if (s.survey_type < reading.survey_type) return table.insert_slot(p + 1);
    if (s.survey_type > reading.survey_type) continue;
    switch (compare(s, reading)) {
      case Outcome::After:
        return table.insert_slot(p + 1);
      case Outcome::Next:
        continue;
      case Outcome::Equal:
        if (!output_average) return table.insert_slot(p);
        is_new = false;
        return table.slot_at(p);
    }
  }
  return table.insert_slot(1);
}

}  // namespace orvex::output
