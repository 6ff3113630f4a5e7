#include "import/readers/elrec/elrec_single_line.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "import/readers/dump/reading_listing.h"
#include "processing/processing_state.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_tokens.h"

#include <algorithm>

namespace orvex::import {

namespace {

constexpr int32_t kWindows = 10;

class Fields {
 public:
  explicit Fields(std::string line) : rest_(std::move(line)) {}
  std::string text() { return util::next_token(rest_); }
  double number(const std::string& message) { return checked_number(text(), message); }

 private:
  std::string rest_;
};

struct ArrayIndex {
  int32_t index;
  db::SurveyType type;
  const char* name;
};

void set_array_type(int32_t index) {
  static const ArrayIndex kTypes[] = {{0, db::SurveyType::DipoleDipole, "Dipole-Dipole"},
                                      {1, db::SurveyType::PoleDipole, "Pole-Dipole"},
                                      {2, db::SurveyType::PolePole, "Pole-Pole"},
                                      {8, db::SurveyType::DipolePole, "DH Dipole-Dipole"}};
  for (const ArrayIndex& t : kTypes) {
    if (t.index != index) continue;
    db::current_reading().SurveyType = db::code(t.type);
    db::current_reading().ArrayTypeName = t.name;
    return;
  }
  throw RecordFailure("Array type " + message_number(index) + " is not supported ");
}

void decode_fields(Fields& f) {
  DumpReaderState& s = dump_reader_state();
  ImportState& st = import_state();
  db::ReadingWithTexts& r = db::current_reading();
  r.ReadingChannel = util::whole_long(f.number("Channel Number is invalid "));
  const std::string id = kestrine::text::trim(f.text());
  if (id != kestrine::text::trim(s.elrec.elrec_transmitter_id))
    add_to_listing("Transmitter ID : " + id + "\r\n");
  s.elrec.elrec_transmitter_id = id;
  const auto index = util::whole_long(f.number("Array type index is invalid "));
  if (r.ArrayTypeName.empty()) set_array_type(index);
  s.left_out.reset();
  r.PrimaryVoltage = f.number("Primary Voltage is invalid ");
  f.number("Transmitter Current is invalid ");
  r.ApparentResistivity = f.number("Apparent Resistivity value is invalid ");
  s.import_tx_station = util::round_half_even(f.number("Transmitter location is invalid "));
  s.import_rx_station = util::round_half_even(f.number("Receiver location is invalid "));
  const std::string spacing = f.text();
  if (!util::is_numeric(spacing)) throw RecordFailure("A Spacing is invalid : " + spacing);
  const double a = util::leading_number(spacing);
  if (a <= 0) throw RecordFailure("A Spacing is not positive : " + spacing);
  if (st.survey_a_spacing == 0) st.survey_a_spacing = static_cast<float>(a);
  s.import_file_line_label = f.text();
  r.SelfPotential = f.number("Self Potential value is invalid ");
  const std::string on_time = f.text();
  if (!util::is_numeric(on_time)) throw RecordFailure("On-time value is invalid " + on_time);
  r.OnTime = static_cast<float>(util::leading_number(on_time));
  if (r.OnTime <= 0) throw RecordFailure("On-time is not positive " + on_time);
  r.SD = f.number("Standard deviation value is invalid ");
  r.ContactResistance = f.number("Contact Resistance value is invalid ");
  r.TotalChargeability = f.number("Total Chargeability value is invalid : ");

  std::vector<float> values(kWindows);
  for (int32_t w = 1; w <= kWindows; ++w)
    values[static_cast<std::size_t>(w - 1)] =
        static_cast<float>(f.number("Channel data " + message_number(w) + " value is invalid : "));
  processing::TimeWindowSet& set = processing::current_window_set();
  set.Windows.resize(std::max<std::size_t>(set.Windows.size(), kWindows));
  set.Widths.resize(std::max<std::size_t>(set.Widths.size(), kWindows));
  for (int32_t w = 1; w <= kWindows; ++w)
    set.Windows[static_cast<std::size_t>(w - 1)] =
        static_cast<float>(f.number("Channel time " + message_number(w) + " value is invalid : "));
  set.FirstDelay = static_cast<float>(f.number("Offset time value is invalid "));
  set.MxStart = static_cast<float>(f.number("Chargeability integration time value is invalid "));
  f.number("Number of Cycles is invalid ");
  set.NumWindows = kWindows;
  st.window_range_first = 1;
  st.window_range_last = kWindows;

  lay_out_decay();
  for (int32_t w = 1; w <= kWindows; ++w)
    for (int value = 4; value <= 6; ++value)
      r.ReadingData.at(value, w) = values[static_cast<std::size_t>(w - 1)];
}

}  // namespace

void decode_elrec_line(const std::string& line, int32_t& status) {
  status = 0;
  Fields fields(line);
  try {
    decode_fields(fields);
    flush_listing();
  } catch (const RecordFailure& failure) {
    write_status_line(std::string("Error while reading file : ") + failure.what() + "\r\n");
    status = -1;
  }
}

}  // namespace orvex::import
