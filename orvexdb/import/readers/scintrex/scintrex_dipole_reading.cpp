#include "import/readers/scintrex/scintrex_dipole_reading.h"

#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/dump/reading_listing.h"
#include "import/driver/reader_display.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"

#include "base/text.h"

#include <stdexcept>

namespace orvex::import {

namespace {

// A field that may read "*" for a value the instrument did not measure.
double value_or_star(const std::string& field, double star, std::string_view lead_in) {
  if (field == "*") return star;
  return required_number(field, lead_in);
}

void take_label(const std::string& line) {
  db::ReadingWithTexts& r = db::current_reading();
  const size_t colon = line.find(':');
  if (colon == std::string::npos) throw std::invalid_argument("The dipole label has no colon");
  std::string label = kestrine::base::ascii_upper(
      kestrine::base::trim_blanks(std::string_view(line).substr(0, colon)));
  const size_t x = label.find('X');
  if (x != std::string::npos) {
    r.UseReading = 0;
    label[x] = ' ';
  } else {
    r.UseReading = dump_reader_state().import_skip_reading ? 0 : -1;
  }
  r.ReadingChannel = whole_number(required_number(label, "Dipole number is invalid "));
}

void set_electrode_lines(ImportDipole& d) {
  d.ElectrodeA.Line = d.Line;
  d.ElectrodeA.LineNumber = d.LineNumber;
  d.ElectrodeB.Line = d.Line2;
  d.ElectrodeB.LineNumber = d.Line2Number;
  for (ImportElectrode* e : {&d.ElectrodeA, &d.ElectrodeB}) {
    e->X = e->Y = e->MapX = e->MapY = db::kNullValue;
    e->Z = db::kNullCoord;
    e->Depth = 0;
  }
}

}  // namespace

FixedWidthFields decode_dipole_values(const std::string& line, bool three_lines) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  take_label(line);
  FixedWidthFields f(line);
  f.skip(three_lines ? 6 : 3);
  const double vp = required_number(f.take(8), "Vp is not numeric ");
  r.PrimaryVoltage = vp * o.import_vp_scale;
  unnormalise_primary_voltage(r);
  r.SelfPotential = value_or_star(f.take(three_lines ? 8 : 5), -99999, "SP is not numeric ");
  r.Mx = required_number(f.take_extended(three_lines ? 8 : 7), "Mx is not numeric ");
  const std::string sd = three_lines ? f.take_extended(8) : f.take(6);
  r.SD = value_or_star(sd, -99999, "Standard deviation is not numeric ");
  const std::string contact = three_lines ? f.take_extended(8) : f.take(6);
  r.ContactResistance = value_or_star(contact, 9999, "Contact resistance is not numeric ");
  std::string resistivity;
  if (three_lines) {
    f.skip(8);
    r.RepeatCount =
        whole_number(required_number(f.take(8, false), "Number of cycles is not numeric "));
    f.skip(9);
    resistivity = f.take_available(f.rest().size());
  } else {
    resistivity = f.take(6);
  }
  r.ApparentResistivity = required_number(resistivity, "Apparent resistivity is not numeric ");
  // The instrument's marks of a dipole it could not measure.
  if (r.ContactResistance == 9999 || r.ApparentResistivity == 9999999) r.UseReading = 0;
  return f;
}

int32_t finish_dump_reading(ReaderCall& call, int32_t& reading_counter, bool storable) {
  ImportState& st = import_state();
  ImportDipole& tx = st.import_tx_dipole;
  tx.Line2 = tx.Line;
  tx.Line2Number = tx.LineNumber;
  set_electrode_lines(tx);
  set_electrode_lines(st.import_rx_dipole);
  complete_reading_geometry(call);
  show_reader_count(++reading_counter);
  add_to_listing(listing_line(db::current_reading()));
  if (!storable && call.action == kImport) return 0;
  return hand_over_reading(call, true);
}

}  // namespace orvex::import
