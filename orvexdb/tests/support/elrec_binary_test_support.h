// Building ELREC binary files in memory and reading them through the ELREC reader with a
// geometry double that keeps what each reading handed on: the reading, and the
// stations, positions and lines of both import dipoles.
#pragma once

#include "util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_driver.h"

#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace orvex::import::testing {

// A number of an instrument's text export, read in the C locale whatever the user's; a
// field that is no number fails the test that reads it.
template <typename T = double>
T export_number(const std::string& field) {
  T value{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  EXPECT_TRUE(error == std::errc() && end == field.data() + field.size())
      << "not a number: \"" << field << '"';
  return value;
}

// Little-endian bytes, appended in order.
struct FileBytes {
  std::string data;
  template <typename T>
  FileBytes& put(T value) {
    char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    data.append(b, sizeof(T));
    return *this;
  }
  FileBytes& zeros(std::size_t n) {
    data.append(n, '\0');
    return *this;
  }
};

// One Prosys record as the instrument writes it.
struct ProsysRecord {
  int16_t array_code = 0;
  int16_t layout = 3;
  float on_time = 500;
  float delay = 100;
  int16_t skip = 0;
  std::array<float, 12> coordinates{0, 10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0};
  float sp = 1, vp = 2, current = 3, resistivity = 4, chargeability = 5, sd = 6;
  std::array<float, 20> widths{10, 20, 40};
  std::array<float, 20> values{};
  uint8_t channel_byte = 0x10;
  float repeat = 3, contact = 0.5f;
  double date = 44000.5;

  // The 248-byte head that every Prosys record begins with.
  void write_head(FileBytes& out) const {
    out.put(array_code).put(layout).put(on_time).put(delay).put(int16_t{0}).put(skip);
    for (float c : coordinates) out.put(c);
    out.put(sp).put(vp).put(current).put(resistivity).put(chargeability).put(sd);
    for (float w : widths) out.put(w);
    for (float v : values) out.put(v);
  }
  void write(FileBytes& out, int32_t version) const {
    write_head(out);
    const bool group = version == 4 || layout > 0;
    if (group) out.put(channel_byte).zeros(3 + 12 + 8).put(repeat).put(contact);
    if (layout >= 2) out.zeros(16);
    if (layout == 3) out.put(date);
    if (version == 4 || version == 3) out.zeros(4);
  }
};

inline std::string prosys_file(const std::vector<ProsysRecord>& records, int32_t version = 1) {
  FileBytes out;
  out.put(version).put(int16_t{0}).zeros(1023);
  for (const ProsysRecord& r : records) r.write(out, version);
  return out.data;
}

// Types 208 to 214: the tail after the Prosys head, as each type and layout code has it.
struct SignatureTail {
  uint8_t channel_byte = 0xA3;       // ten channels, this one the fourth
  int16_t measurement_number = 984;  // not a channel
  float repeat = 7, contact = 1.25f;
  double date = 44000.5;
};

inline void write_signature_record(FileBytes& out, int32_t code, const ProsysRecord& r,
                                   const SignatureTail& t) {
  r.write_head(out);
  if (code == 211) return;
  out.put(t.channel_byte).zeros(1).put(t.measurement_number).zeros(12 + 8);
  out.put(t.repeat).put(t.contact);
  if ((code == 209 && r.layout == 2) || code == 212 || code == 213 ||
      (code == 214 && r.layout >= 2))
    out.zeros(16);
  if (code == 212 || code == 213 || (code == 214 && r.layout >= 2)) out.put(t.date);
}

// The header lies in front of the first record; for 213 768000 bytes further on.
inline std::string signature_file(int32_t code, const std::vector<ProsysRecord>& records,
                                  const std::vector<SignatureTail>& tails = {}) {
  FileBytes out;
  out.zeros(static_cast<std::size_t>((code == 213 ? 768000 : 0) + 1029));
  for (std::size_t i = 0; i < records.size(); ++i)
    write_signature_record(out, code, records[i], i < tails.size() ? tails[i] : SignatureTail{});
  return out.data;
}

// What the geometry set-up was handed for one reading.
struct HandedReading {
  db::ReadingWithTexts reading;
  std::array<double, 4> stations{};
  std::array<double, 4> x{};
  std::array<double, 4> y{};
  std::string tx_line, tx2_line, rx_line, rx2_line;
  double tx_number = 0, rx_number = 0;
  // What the reader marked on it: the instrument's mark of a current it did not measure
  // (CurrentMark9999), a negative current stored as its magnitude (CurrentSignDropped).
  ReadingReasons reasons;
};

// Over any test base: the plain one, or one with a survey database open.
template <class Base>
class ElrecBinaryTestOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    handed().clear();
  }

  static std::vector<HandedReading>& handed() {
    static std::vector<HandedReading> list;
    return list;
  }

  // Reads an open file of the format code through the driver, with the run's choices.
  ReaderCall read_stream(int32_t code, std::istream& file, int32_t action = kScan) {
    import_state().import_file_type = code;
    import_window_state().text_pane.clear();
    ReaderCall call;
    call.action = action;
    call.file = &file;
    call.choices = reader_choices_;
    call.reading_geometry = keep_reading;
    read_elrec_file(call);
    return call;
  }

  const std::string& pane() const { return import_window_state().text_pane; }

  // The window's choices as the run took them, handed to the reader in its call.
  ReaderChoices reader_choices_;

 private:
  // The geometry double: the dipoles' stations become the reading's electrodes.
  static void keep_reading(int32_t& status) {
    const ImportState& s = import_state();
    db::ReadingWithTexts& r = db::current_reading();
    const ImportElectrode* e[] = {&s.import_tx_dipole.ElectrodeA, &s.import_tx_dipole.ElectrodeB,
                                  &s.import_rx_dipole.ElectrodeA, &s.import_rx_dipole.ElectrodeB};
    r.C1 = e[0]->Station;
    r.C2 = e[1]->Station;
    r.P1 = e[2]->Station;
    r.P2 = e[3]->Station;
    r.TxLine = s.import_tx_dipole.Line;
    r.RxLine = s.import_rx_dipole.Line;
    HandedReading h;
    h.reading = r;
    for (std::size_t i = 0; i < 4; ++i) {
      h.stations[i] = e[i]->Station;
      h.x[i] = e[i]->X;
      h.y[i] = e[i]->Y;
    }
    h.tx_line = s.import_tx_dipole.Line;
    h.tx2_line = s.import_tx_dipole.Line2;
    h.rx_line = s.import_rx_dipole.Line;
    h.rx2_line = s.import_rx_dipole.Line2;
    h.tx_number = s.import_tx_dipole.LineNumber;
    h.rx_number = s.import_rx_dipole.LineNumber;
    h.reasons = s.reasons;
    handed().push_back(h);
    status = 0;
  }
};

using ElrecBinaryTest = ElrecBinaryTestOn<util::testing::UtilTest>;

}  // namespace orvex::import::testing
