#include "processing/decay/mx_window_reach.h"

#include "db/readings/survey_types.h"
#include "processing/processing_state.h"

#include "base/number_format.h"

#include <algorithm>

namespace orvex::processing {

std::optional<float> processed_decay_end(kestrine::dao::Recordset& rs) {
  const kestrine::dao::Value n = rs.Fields("NumSamples").value();
  const kestrine::dao::Value type = rs.Fields("DataType").value();
  if (n.is_null() || n.as_long() < 2 ||
      (!type.is_null() && type.as_long() == db::DataType::FrequencyDomain))
    return std::nullopt;
  const db::DecayMatrix& m = processing_state().decay_matrix;
  const int32_t last = std::min(m.windows(), n.as_long());
  if (last < 1) return std::nullopt;
  return window_end(m.at(1, last), m.at(2, last));
}

std::string short_decay_note(const std::string& line, float last_window_end,
                             const util::MxWindow& window) {
  auto ms = [](float v) { return kestrine::base::general_text(v, 7); };
  const std::string ends = "The windows of " + line + " end at " + ms(last_window_end);
  // Windows that end inside (or before) the window give Mx over what they cover only.
  if (!(last_window_end > window.start))
    return ends + " ms, before the Mx window: its readings have no Mx";
  return ends + " ms: its Mx covers " + ms(window.start) + " to " + ms(last_window_end) + " ms";
}

}  // namespace orvex::processing
