#include "import/readers/elrec/elrec_record_215.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/completion/electrode_lookup.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::import {

namespace {

constexpr double kMissing = db::kNullValue;
constexpr int32_t kWindows = 20;
constexpr float kSingleWindowWidth = 2000;
// Reading dates a record can hold: from 1900 to the end of 9999, as day counts.
constexpr double kFirstDate = 1;
constexpr double kLastDate = 2958466;

struct Electrode215 {
  double x = 0, y = 0, z = 0;
};

struct Record215 {
  int32_t version = 0;
  double date = 0;
  int32_t repeat = 0;
  double sp = 0, vp = 0, current = 0, mx = 0;
  std::array<double, kWindows> decay{};
  double k = 0, rho = 0, rho_error = 0, sd = 0, contact = 0;
  int64_t texts = 0;  // T1 + T2
  int32_t on_time = 0;
  int32_t delay = 0;
  std::array<int32_t, kWindows> widths{};
  int32_t channel = 0;
  double spacing = 0, gain = 0;
  std::array<Electrode215, 4> electrodes{};
  uint8_t skip_mark = 0;
};

// A text length from the file, checked against what the file still holds.
int64_t text_length(ElrecBinaryStream& in) {
  const int64_t at = in.position();
  const int32_t n = in.value<int32_t>();
  // A text the size of a record that the file ends inside: the file is cut short.
  if (n >= 0 && n > in.bytes_left() && n <= dump_reader_state().elrec.elrec_record_size)
    throw BinaryCutShort(at + 4, n, in.length());
  if (n < 0 || n > in.bytes_left())
    throw std::runtime_error("The record text at byte " + std::to_string(at + 1) +
                             " has the length " + std::to_string(n) + ", more than the file holds");
  in.skip(n);
  return n;
}

// A Long the instrument means as a 16-bit value.
int32_t as_16_bit(int32_t value, const char* what) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    throw std::overflow_error(std::string("Overflow: the ") + what + " " + std::to_string(value) +
                              " is not a 16-bit value");
  return value;
}

Record215 read_fields(ElrecBinaryStream& in, int32_t version) {
  Record215 r;
  r.version = version;
  r.date = in.value<double>();
  in.skip(8 + 4);
  r.repeat = in.value<int32_t>();
  r.sp = in.value<double>();
  r.vp = in.value<double>();
  r.current = in.value<double>();
  r.mx = in.value<double>();
  for (double& v : r.decay) v = in.value<double>();
  r.k = in.value<double>();
  r.rho = in.value<double>();
  r.rho_error = in.value<double>();
  r.sd = in.value<double>();
  r.contact = in.value<double>();
  in.skip(5 * 4 + 800 * 4);
  r.texts = text_length(in);
  in.skip(4);
  // Versions below 3 keep a shorter field here; every later field moves up by 4.
  in.skip(version >= 3 ? 8 : 4);
  in.skip(2 + 2 * 4 + 2 * 8);  // array code, not used here
  r.on_time = in.value<int32_t>();
  as_16_bit(in.value<int32_t>(), "value");
  r.delay = as_16_bit(in.value<int32_t>(), "first delay");
  for (int32_t& w : r.widths) w = in.value<int32_t>();
  in.skip(1 + 2 * 4 + 9 + 4 + 1);
  r.texts += text_length(in);
  in.skip(4);
  r.channel = in.value<int32_t>();
  in.skip(8 * 4);
  r.spacing = in.value<double>();
  in.skip(2 * 4 + 3);
  r.gain = in.value<double>();
  in.skip(8);
  const int32_t entry_tail = version >= 5 ? 27 : 26;
  for (Electrode215& e : r.electrodes) {
    e.x = in.value<double>();
    e.y = in.value<double>();
    e.z = in.value<double>();
    in.skip(entry_tail);
  }
  // The fifth entry carries a local X and Y besides; the skip mark follows ten bytes on,
  // then two Doubles and the layout code.
  in.skip(3 * 8 + entry_tail + 2 * 8 + 10);
  r.skip_mark = in.value<uint8_t>();
  in.skip(2 * 8 + 2);
  return r;
}

// A null of the pair takes the other's value; when both are null both stay so.
void fill_pair(double& a, double& b) {
  if (is_instrument_null(a)) a = is_instrument_null(b) ? kMissing : b;
  if (is_instrument_null(b)) b = a;
}

// A reading without IP (its chargeability and every window value zero: resistivity
// alone) gets no decay, so that no window set is made or asked for.
void set_windows(const Record215& rec) {
  const ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  if (rec.mx == 0 &&
      std::all_of(rec.decay.begin(), rec.decay.end(), [](double v) { return v == 0; })) {
    r.NumSamples = 0;
    r.ReadingData = db::DecayMatrix{};
    return;
  }
  r.NumSamples = kWindows;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(kWindows);
  for (int32_t w = 1; w <= kWindows; ++w)
    for (int row = 4; row <= 6; ++row)
      r.ReadingData.at(row, w) = static_cast<float>(rec.decay[static_cast<std::size_t>(w - 1)]);
  int32_t n = kWindows;
  if (rec.widths[kWindows - 1] == 0) {
    n = 0;
    while (n < kWindows && rec.widths[static_cast<std::size_t>(n)] != 0) ++n;
    n = std::max(n, 1);
  }
  std::vector<float> widths(rec.widths.begin(), rec.widths.begin() + n);
  double delay = rec.delay;
  if (o.import_window_set_index > 0 && n == 1) {
    n = o.import_window_count;
    if (n < 1 || n > kWindows || static_cast<int32_t>(o.import_window_widths.size()) < n)
      throw std::out_of_range("The chosen time-window set has " + std::to_string(n) +
                              " windows; these records hold at most 20");
    delay = as_16_bit(static_cast<int32_t>(std::lround(o.import_first_delay)), "first delay");
    widths.assign(n, 0);
    for (int32_t w = 0; w < n; ++w)
      widths[static_cast<std::size_t>(w)] =
          std::round(o.import_window_widths[static_cast<std::size_t>(w)]);
  }
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = n;
  r.NumSamples = n;
  set.Widths = widths;
  if (n == 1) set.Widths[0] = kSingleWindowWidth;
  set.Windows.assign(static_cast<std::size_t>(n), 0);
  for (int32_t w = 1; w <= n; ++w) {
    const auto i = static_cast<std::size_t>(w - 1);
    const double centre =
        w == 1 ? widths[0] / 2 + delay : set.Windows[i - 1] + (widths[i - 1] + widths[i]) / 2;
    set.Windows[i] = static_cast<float>(centre);
    r.ReadingData.at(1, w) = set.Windows[i];
    r.ReadingData.at(2, w) = set.Widths[i];
  }
}

// Axis 1: the line runs along X, its number is the Y; axis 2 the other way round.
void label_from_axis(ImportElectrode& e, int32_t axis, bool sign_letter) {
  const double number = axis == 1 ? e.Y : e.X;
  e.Station = axis == 1 ? e.X : e.Y;
  const char* letters = axis == 1 ? "NS" : "EW";
  e.LineNumber = number;
  e.Line = sign_letter && number < 0 ? util::format_pattern(std::fabs(number), "0") + letters[1]
                                     : util::format_pattern(number, "0") + letters[0];
  format_line_label(e.Line, e.LineNumber);
  (axis == 1 ? e.Y : e.X) = e.LineNumber;
}

bool along_y(const ImportElectrode& a, const ImportElectrode& b) {
  return std::fabs(a.X - b.X) < 0.1 && std::fabs(a.Y - b.Y) > 0.1;
}

void transmitter_line(ImportState& s) {
  const ImportOptions& o = import_options();
  ImportElectrode& c1 = s.import_tx_dipole.ElectrodeA;
  ImportElectrode& c2 = s.import_tx_dipole.ElectrodeB;
  const int32_t type = db::current_reading().SurveyType;
  int32_t axis = 1;
  if (o.import_line_direction_given != 0 &&
      (o.import_line_direction == 1 || o.import_line_direction == 2))
    axis = o.import_line_direction;
  else if (type != db::SurveyType::PoleDipole && type != db::SurveyType::PolePole &&
           type != db::SurveyType::DownholePolePole && o.import_tx_infinite == 0 && along_y(c1, c2))
    axis = 2;
  label_from_axis(c1, axis, true);
  c2.Line = c1.Line;
  c2.LineNumber = c1.LineNumber;
  if (axis == 1) {
    c2.Y = c1.Y;
    c2.Station = c2.X;
  } else {
    c2.X = c1.X;
    c2.Station = c2.Y;
  }
  if (o.import_tx_infinite != 0) {
    c2.Station = c1.Station;
    c2.X = c1.X;
  }
}

void receiver_line(ImportState& s) {
  const ImportOptions& o = import_options();
  ImportDipole& rx = s.import_rx_dipole;
  ImportElectrode& p1 = rx.ElectrodeA;
  ImportElectrode& p2 = rx.ElectrodeB;
  if (rx.LineFixed == 0 && (rx.Line.empty() || o.import_map_to_local == 0)) {
    p1.Line = p2.Line = s.import_tx_dipole.Line;
    p1.LineNumber = p2.LineNumber = s.import_tx_dipole.LineNumber;
  }
  if (o.import_line_direction_given != 0 &&
      (o.import_line_direction == 1 || o.import_line_direction == 2)) {
    label_from_axis(p1, o.import_line_direction, false);
    // The receiver's second electrode lies on the same line.
    p2.Station = o.import_line_direction == 1 ? p2.X : p2.Y;
    return;
  }
  const int32_t type = db::current_reading().SurveyType;
  const int32_t axis = type != db::SurveyType::PolePole &&
                               type != db::SurveyType::DownholePolePole &&
                               type != db::SurveyType::DipolePole && along_y(p1, p2)
                           ? 2
                           : 1;
  label_from_axis(p1, axis, true);
  p2.Station = axis == 1 ? p2.X : p2.Y;
}

void set_electrodes(const Record215& rec, int32_t& status) {
  ImportState& s = import_state();
  const ImportOptions& o = import_options();
  ImportElectrode* e[] = {&s.import_tx_dipole.ElectrodeA, &s.import_tx_dipole.ElectrodeB,
                          &s.import_rx_dipole.ElectrodeA, &s.import_rx_dipole.ElectrodeB};
  for (std::size_t i = 0; i < 4; ++i) {
    e[i]->X = rec.electrodes[i].x;
    e[i]->Y = rec.electrodes[i].y;
    e[i]->Z = std::isfinite(rec.electrodes[i].z) ? rec.electrodes[i].z : db::kNullCoord;
  }
  fill_pair(e[0]->X, e[1]->X);
  fill_pair(e[0]->Y, e[1]->Y);
  fill_pair(e[2]->X, e[3]->X);
  fill_pair(e[2]->Y, e[3]->Y);
  const bool das = o.import_das_decode != 0;
  if (das) {
    if (e[0]->X != 0 || e[1]->X != 0 || e[2]->X != 0 || e[3]->X != 0) {
      db::ReadingWithTexts& r = db::current_reading();
      r.SurveyType = db::code(db::SurveyType::PoleDipole);
      r.ArrayTypeName = "Pole-Dipole";
      import_options().import_array_name = "Pole-Dipole";
      for (ImportElectrode* x : e) x->Station = x->X;
      lookup_electrode_map_location(0, *e[0], *e[1], status);
      if (status < 0) return;
    } else {
      leave_out_reading(ImportReason::NoElectrodePositions);
    }
  } else {
    transmitter_line(s);
  }
  ImportDipole& tx = s.import_tx_dipole;
  if (tx.LineFixed != 0 && !das) {
    e[0]->Line = tx.Line;
    e[0]->LineNumber = tx.LineNumber;
    e[1]->Line = tx.Line2;
    e[1]->LineNumber = tx.Line2Number;
  } else {
    tx.Line = e[0]->Line;
    tx.LineNumber = e[0]->LineNumber;
    tx.Line2 = e[1]->Line;
    tx.Line2Number = e[1]->LineNumber;
  }
  if (das) {
    // A reading kept out for want of positions is not looked up: its lookup could only
    // fail and end the file.
    if (dump_reader_state().left_out) return;
    lookup_electrode_map_location(1, *e[2], *e[3], status);
    if (status < 0) return;
  } else {
    receiver_line(s);
  }
  ImportDipole& rx = s.import_rx_dipole;
  if (rx.LineFixed != 0 && !das) {
    e[2]->Line = rx.Line;
    e[2]->LineNumber = rx.LineNumber;
    e[3]->Line = rx.Line2;
    e[3]->LineNumber = rx.Line2Number;
  } else {
    rx.Line = e[2]->Line;
    rx.LineNumber = e[2]->LineNumber;
    rx.Line2 = e[3]->Line;
    rx.Line2Number = e[3]->LineNumber;
  }
  if (db::current_reading().ArrayTypeName == "Gradient Array" && o.import_gradient_tx_given != 0) {
    e[0]->Station = o.import_gradient_c1;
    e[1]->Station = o.import_gradient_c2;
  }
}

void store_values(const Record215& rec) {
  db::ReadingWithTexts& r = db::current_reading();
  r.ReadingDateTime = rec.date;
  r.RepeatCount = rec.repeat;
  r.SelfPotential = rec.sp;
  r.PrimaryVoltage = rec.vp;
  r.TransmitterCurrent = static_cast<float>(rec.current);
  mark_9999_current(rec.current);
  r.Mx = rec.mx;
  r.GeometricFactor = rec.k;
  r.ApparentResistivity = rec.rho;
  r.ApparentResistivityError = rec.rho_error;
  // The instrument keeps the deviation of the stacks in the error field and leaves the
  // field after it 0; the deviation is the reading's SD, as in the .bin form.
  r.SD = rec.sd != 0 ? rec.sd : rec.rho_error;
  r.ContactResistance = rec.contact;
  r.OnTime = static_cast<float>(rec.on_time);
  r.ReadingChannel = rec.channel;
  import_state().survey_a_spacing = static_cast<float>(rec.spacing);
  r.Gain = static_cast<float>(rec.gain);
  r.UseReading = rec.skip_mark == 0 ? -1 : 0;
}

// A record starts with the file's record version and a reading date.
bool starts_record(ElrecBinaryStream& in, int64_t at, int32_t version) {
  if (at < 0 || at + 12 > in.length()) return false;
  in.seek(at);
  if (in.value<int32_t>() != version) return false;
  const double date = in.value<double>();
  return std::isfinite(date) && date >= kFirstDate && date <= kLastDate;
}

// The first record start at or after `from`; the end of the file when none follows.
int64_t next_record_start(ElrecBinaryStream& in, int64_t from, int32_t version) {
  for (int64_t at = std::max<int64_t>(from, 0); at + 12 <= in.length(); ++at)
    if (starts_record(in, at, version)) return at;
  return in.length();
}

// Where the fields of a record starting at `first` end, read with the record's own
// version word; a record too damaged to read takes the shortest length a record has.
int64_t fields_length(ElrecBinaryStream& in, int64_t first) {
  constexpr int64_t kShortestRecord = 4000 - 4 - 4 * 5;
  try {
    in.seek(first);
    read_fields(in, in.value<int32_t>());
    return in.position() - first;
  } catch (const std::exception&) {
    return kShortestRecord;
  }
}

// Records lost between where the next one was due and where one was found.
int32_t records_between(int64_t due, int64_t found, int64_t size) {
  if (found <= due || size <= 0) return 0;
  return static_cast<int32_t>(std::max<int64_t>(1, (found - due + size / 2) / size));
}

void note(const std::string& text) { add_to_listing(text + "\r\n"); }

// Moves to the next record after one that ended at `due`. Before the header's count is
// reached a record must follow, so the file is searched for it and the records passed
// over are noted as damaged; after it, only a record right at `due` is taken (the
// header's count was too low) and anything else ends the records. Records a file cut
// short cannot hold are left to the end of the file.
void go_to_next_record(ElrecBinaryStream& in, int64_t due) {
  ElrecFileState& e = dump_reader_state().elrec;
  const int32_t version = e.elrec_record_version;
  due = std::min(std::max<int64_t>(due, 0), in.length());
  if (e.elrec_records_passed >= e.elrec_record_count) {
    in.seek(starts_record(in, due, version) ? due : in.length());
    return;
  }
  const int64_t found = next_record_start(in, due, version);
  if (found < in.length()) {
    const int32_t damaged = records_between(due, found, e.elrec_record_size);
    for (int32_t k = 0; k < damaged; ++k)
      note("record " + std::to_string(++e.elrec_records_passed) + " damaged");
    in.seek(found);
    return;
  }
  // No further record start: what is left is the next record, cut short or damaged.
  if (found > due) {
    const int32_t record = ++e.elrec_records_passed;
    if (found - due < e.elrec_record_size) {
      e.elrec_incomplete_record = record;
      note("record " + std::to_string(record) + " incomplete");
    } else {
      note("record " + std::to_string(record) + " damaged");
    }
  }
  in.seek(in.length());
}

}  // namespace

Elrec215Layout find_elrec_215_layout(ElrecBinaryStream& in, int64_t first, int32_t readings) {
  Elrec215Layout layout;
  const int64_t room = in.length() - first;
  if (room < 4) return layout;
  in.seek(first);
  layout.version = in.value<int32_t>();
  const int64_t least = fields_length(in, first);
  if (readings > 1) {
    const double estimate = static_cast<double>(room) / readings;
    int64_t size = static_cast<int64_t>(util::round_half_even(estimate));
    // The records must fit: the last one ends at the end of the file at most.
    while (size > 0 && size * readings > room) --size;
    if (size >= least) {
      // The second record where the count puts it, and no record start before it.
      if (starts_record(in, first + size, layout.version) &&
          next_record_start(in, first + least, layout.version) == first + size) {
        layout.size = size;
        return layout;
      }
      // Records two and three agree where the first record's version word does not:
      // that word is damaged, and the records carry the version of the others.
      in.seek(first + size);
      const int32_t other = in.value<int32_t>();
      if (other != layout.version && starts_record(in, first + size, other) &&
          (first + 2 * size + 12 > in.length() || starts_record(in, first + 2 * size, other))) {
        layout.version = other;
        layout.size = size;
        return layout;
      }
    }
  }
  // The count does not place the second record: it lies where the next record starts
  // after the first record's fields.
  const int64_t next = next_record_start(in, first + least, layout.version);
  layout.size = next < in.length() ? next - first : room;
  return layout;
}

int32_t read_elrec_type215_record(ElrecBinaryStream& in) {
  ElrecFileState& e = dump_reader_state().elrec;
  for (;;) {
    if (in.at_end()) return 1;
    const int32_t index = e.elrec_records_passed + 1;
    const int64_t start = in.position();
    if (in.bytes_left() < 12) {
      go_to_next_record(in, start);
      return 1;
    }
    const int32_t version = in.value<int32_t>();
    if (version != e.elrec_record_version) {
      // Not the start of a record: a damaged version word, or bytes after the records.
      if (e.elrec_records_passed >= e.elrec_record_count) {
        in.seek(in.length());
        return 1;
      }
      note("record " + std::to_string(index) + " damaged");
      ++e.elrec_records_passed;
      go_to_next_record(in, start + e.elrec_record_size);
      continue;
    }
    Record215 rec;
    try {
      rec = read_fields(in, version);
    } catch (const BinaryCutShort&) {
      ++e.elrec_records_passed;
      e.elrec_incomplete_record = index;
      note("record " + std::to_string(index) + " incomplete");
      in.seek(in.length());
      return 1;
    }
    ++e.elrec_records_passed;
    store_values(rec);
    set_windows(rec);
    int32_t status = 0;
    set_electrodes(rec, status);
    if (status < 0) return status;
    ++e.elrec_records_read;
    // The record size was measured over the first record; a damaged first record leaves
    // the first one read to stand for it.
    if (e.elrec_records_read == 1) e.elrec_first_record_bytes = static_cast<int32_t>(rec.texts);
    // Records whose texts differ in length from the first record's are stepped over whole.
    go_to_next_record(in, start + e.elrec_record_size - e.elrec_first_record_bytes + rec.texts);
    return 0;
  }
}

void report_elrec_215_losses(ReaderCall& call) {
  const ElrecFileState& e = dump_reader_state().elrec;
  call.announced_records = e.elrec_record_count;
  call.incomplete_record = e.elrec_incomplete_record;
  call.lost_records = std::max(0, e.elrec_record_count - e.elrec_records_read);
  if (e.elrec_records_passed < e.elrec_record_count && e.elrec_incomplete_record == 0)
    note("records " + std::to_string(e.elrec_records_passed + 1) + " to " +
         std::to_string(e.elrec_record_count) + " missing: the file ends after record " +
         std::to_string(e.elrec_records_passed));
  if (e.elrec_records_passed > e.elrec_record_count)
    note("The file header gives " + std::to_string(e.elrec_record_count) +
         " records; the file holds " + std::to_string(e.elrec_records_passed));
}

}  // namespace orvex::import
