// Running the Zonge readers over files written in the test, with a geometry set-up
// double that places each electrode at its station on the transmitter line and records
// what the reader handed it.
#pragma once

#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/zonge/zonge_readers.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {

// The stations and values a reading reached the geometry set-up with.
struct PlacedReading {
  double c1, c2, p1, p2;
  std::string tx_line, rx_line;
  int32_t channel;
  double n_level;
};

// A geometry set-up double, handed to the reader in its call.
class GeometryRecorder {
 public:
  GeometryRecorder() = default;
  GeometryRecorder(const GeometryRecorder&) = delete;
  GeometryRecorder& operator=(const GeometryRecorder&) = delete;

  std::function<void(int32_t&)> set_up() {
    return [this](int32_t& status) {
      ImportState& s = import_state();
      db::ReadingWithTexts& r = db::current_reading();
      ImportDipole& tx = s.import_tx_dipole;
      ImportDipole& rx = s.import_rx_dipole;
      r.C1 = tx.ElectrodeA.Station;
      r.C2 = tx.ElectrodeB.Station;
      r.P1 = rx.ElectrodeA.Station;
      r.P2 = rx.ElectrodeB.Station;
      for (ImportElectrode* e : {&tx.ElectrodeA, &tx.ElectrodeB, &rx.ElectrodeA, &rx.ElectrodeB}) {
        e->X = e->Station;
        e->Y = 0;
      }
      r.TxLine = r.Tx2Line = tx.Line;
      r.RxLine = r.Rx2Line = rx.Line;
      placed.push_back({r.C1, r.C2, r.P1, r.P2, tx.Line, rx.Line, r.ReadingChannel, r.NLevel});
      status = 0;
    };
  }

  std::vector<PlacedReading> placed;
};

// Reads the text as one file; returns the call as the reader left it.
inline ReaderCall read_text(const ReaderFunction& reader, const std::string& text, int32_t action,
                            int32_t owner, GeometryRecorder& geometry) {
  std::istringstream in(text);
  ReaderCall call;
  call.action = action;
  call.owner = owner;
  call.file = &in;
  call.reading_geometry = geometry.set_up();
  reader(call);
  return call;
}

class ZongeReaderTest : public util::testing::UtilTest {
 protected:
  ReaderCall read(const ReaderFunction& reader, const std::string& text, int32_t action = 0) {
    return read_text(reader, text, action, 0, geometry_);
  }
  ReaderCall read_gdp(const std::string& text, int32_t action = 0) {
    return read(read_zonge_file, text, action);
  }
  ReaderCall read_avg(const std::string& text, int32_t action = 0) {
    return read(read_zonge_avg_file, text, action);
  }

  static const std::string& pane() { return import_window_state().text_pane; }

  GeometryRecorder geometry_;
  std::vector<PlacedReading>& placed = geometry_.placed;
};

// A line with texts placed at 1-based columns, blanks between.
inline std::string columns_line(std::initializer_list<std::pair<size_t, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

}  // namespace orvex::import::testing

namespace orvex::import::testing {

// The lines of a GDP raw dump, joined with CR LF.
inline std::string dump(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A block header of the record keyword, with room enough for its tokens.
inline std::string gdp_header(const std::string& keyword, const std::string& array = "DPDP",
                              const std::string& date = "98-11-23",
                              const std::string& time = "10:15:00",
                              const std::string& voltage = "12.5V", char mark = ' ') {
  return columns_line({{1, keyword},
                       {5, "0123"},
                       {9, std::string(1, mark)},
                       {10, date + " " + time + " " + voltage + " " + array + " survey notes"}});
}

struct GdpSetup {
  std::string id = "0001";
  std::string array = "DPDP";
  std::string a_spacing = "50";
  bool gdp16 = true;
  std::string ax{};
  std::string bx{};
};

inline std::string setup_block(const GdpSetup& s) {
  return dump(
      {s.id, gdp_header("TDIP", s.array),
       columns_line(
           {{1, "OPER"}, {6, "JSMIT"}, {11, s.gdp16 ? "T" : "2"}, {16, "A-SP " + s.a_spacing}}),
       columns_line({{5, "J0042"}, {16, "L100N"}, {25, "N"}, {41, s.ax}, {53, s.bx}})});
}

// A channel line of the long layout: N, magnitude, phase, resistivity, gain, standard
// error, self potential, contact resistance.
inline std::string channel_line(int channel, const std::string& fields, char mark = ' ',
                                const std::string& component = "Ex") {
  return std::string(" ") + mark + " " + std::to_string(channel) + " " + component + " " + fields;
}

struct GdpData {
  std::string id = "0002";
  std::string keyword = "TDIP";  // "CR" for frequency domain
  std::string tx = "100", rx = "300";
  std::string frequency = "0.125";
  std::string current = "2.00";
  std::vector<std::string> channels{};
  std::vector<std::string> section{};  // harmonic or window lines, heading included
  char mark = ' ';
};

inline std::string data_block(const GdpData& d) {
  std::string text =
      dump({d.id, gdp_header(d.keyword, "DPDP", "98-11-23", "10:15:00", "12.5V", d.mark),
            "Tx   " + d.tx + " Rx " + d.rx,
            columns_line({{1, d.frequency}, {9, "   128"}, {27, d.current}})});
  for (const std::string& line : d.channels) text += line + "\r\n";
  for (const std::string& line : d.section) text += line + "\r\n";
  return text;
}

// A window section of `count` lines for channels 1 to `channels`, channel c of window w
// reading c * 10 + w.
inline std::vector<std::string> window_section(int channels, int count) {
  std::vector<std::string> lines{"WINDOWS", "  window times"};
  for (int w = 1; w <= count; ++w) {
    std::string line;
    for (int c = 1; c <= channels; ++c) {
      const std::string value = std::to_string(c * 10 + w) + ".5";
      const size_t width = c == 1 ? 7 : 8;
      line += std::string(width - value.size(), ' ') + value;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace orvex::import::testing
