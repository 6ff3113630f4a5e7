#include "export/twod/ubc2d/davo2z_observation_files.h"

#include "base/angles.h"
#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/ubc2d/davo2z_locations_table.h"

#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "paths/path_names.h"
#include "text/text_basics.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/runtime/event_pump.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace orvex::output {

namespace {

constexpr double kPi = kestrine::base::pi_as_stored;
constexpr double kSameTransmitter = 0.01;
constexpr std::size_t kHeaderLength = 78;
constexpr double kAbsentStation = -99999;
// A chargeability at or below this is the missing marker, no value to invert.
constexpr double kMissingIp = -999;
// The IP data are apparent chargeabilities.
constexpr const char* kIpType = "IPTYPE=1";
// A data line: the transmitter's two cells and a blank, the receiver's two cells, the
// value and its error, the line end.
constexpr std::size_t kDataLineLength = 2 * 12 + 1 + 2 * 12 + 2 * 12 + 2;

std::string position(double value) { return spaced_number_cell(value, "0.00", 12); }
void append_value_cell(std::string& line, double value) {
  append_spaced_number_cell(line, value, "0.0000E+0", 12);
}
std::string count_cell(int32_t count, int32_t width) {
  return spaced_cell(std::to_string(count), width);
}

// One file's body, gathered before the file is written so that a Version 2.0 file can
// start with the number of transmitter blocks that follow.
// The lines after a file's header, each with its line end, in one text: a line's
// thousands of data are many.
struct ObservationBody {
  std::string text;
  int32_t transmitters = 0;
  void add_line(std::string_view line) {
    text += line;
    text += "\r\n";
  }
};

class Davo2zObservations {
 public:
  explicit Davo2zObservations(const Davo2zLine& line)
      : line_(line),
        records_(line.records != nullptr
                     ? *line.records
                     : throw std::logic_error("the line's observations need its records")),
        survey_type_(line.survey_type),
        note_locations_(line.move_electrodes == 0) {}

  void write(std::string_view line_entry, double now) {
    // Both files are opened first, so a folder that takes no file fails before any row
    // is added to the locations table.
    OutputFile dc(line_.file("_vp.obs"));
    std::optional<OutputFile> ip;
    if (!line_.resistivity_only) ip.emplace(line_.file("_ip.obs"));
    // Room for a line a record in each body, so that a long line's text is not copied
    // as it grows.
    const auto records = static_cast<std::size_t>(std::max(records_.output_reading_count, 0));
    dc_.text.reserve(records * kDataLineLength);
    if (ip) ip_.text.reserve(records * kDataLineLength);
    gather();
    locations_.finish();
    write_file(dc, davo2z_header("!DC voltages Line ", line_entry, now), dc_, false);
    if (ip) write_file(*ip, davo2z_header("!IP data Line ", line_entry, now), ip_, true);
    dc.finish();
    if (ip) ip->finish();
  }

 private:
  static bool dc_used(const OutputReadingRecord& r) { return r.UseReading != 0 && r.UseRes != 0; }
  static bool ip_used(const OutputReadingRecord& r) {
    return r.UseReading != 0 && r.UseIP != 0 && r.Mx > kMissingIp;
  }

  // The bodies are made, and each datum written noted in the locations table. With data
  // to note, the DC body is made on a thread of its own meanwhile, and which data are new
  // to the table is found on another, which then makes the IP body: they read only the
  // records, which nothing changes then, and touch no database. The rows of the data found
  // new are added here as they are found. The window's messages wait until all is done, as
  // a handler could change the records.
  void gather() {
    if (!note_locations_) {
      util::PacedYield yield;
      each_group([this, &yield](int32_t first, int32_t end, const OutputReadingRecord& opening) {
        make_body(Body::Dc, first, end, opening);
        if (!line_.resistivity_only) make_body(Body::Ip, first, end, opening);
        yield();
      });
      return;
    }
    std::array<std::exception_ptr, 2> failures;
    std::atomic<bool> bodies_failed{false};
    const auto make_all = [&](Body which) {
      try {
        each_group([this, which](int32_t first, int32_t end, const OutputReadingRecord& opening) {
          make_body(which, first, end, opening);
        });
      } catch (...) {
        failures[static_cast<std::size_t>(which)] = std::current_exception();
        bodies_failed.store(true, std::memory_order_release);
      }
    };
    NewData found;
    found.at.resize(2 * static_cast<std::size_t>(std::max(records_.output_reading_count, 0)));
    {
      std::optional<std::jthread> dc_body, finder;
      try {
        dc_body.emplace(make_all, Body::Dc);
      } catch (const std::system_error&) {
        make_all(Body::Dc);  // no thread to be had: the body first, here
      }
      // Finding is soon done: the IP body follows it on its thread, so that the work does
      // not take turns on more threads than the storing of rows leaves processors for.
      const auto find_then_ip = [this, &found, &make_all](std::stop_token stop) {
        find_new(found, stop);
        if (!line_.resistivity_only) make_all(Body::Ip);
      };
      try {
        finder.emplace(find_then_ip);
      } catch (const std::system_error&) {
        find_then_ip({});
      }
      // Joined on the way out (the finder told to stop), a failure to add a row included.
      // Bodies that failed note no more.
      add_new_rows(found, bodies_failed);
    }
    for (const std::exception_ptr& failure : failures)
      if (failure) std::rethrow_exception(failure);
    if (found.failure) std::rethrow_exception(found.failure);
    util::yield_to_events();
  }

  // The records whose data are new to the locations table, in the order they are noted,
  // as found so far: their count, and kAllFound once every one is.
  struct NewData {
    static constexpr std::uint32_t kAllFound = std::uint32_t{1} << 31;
    static constexpr std::uint32_t kNewDataTold = 256;
    std::vector<int32_t> at;
    std::atomic<std::uint32_t> published{0};
    std::exception_ptr failure;
  };

  // On the finder's thread: every datum the files write, in their order, through take().
  void find_new(NewData& found, const std::stop_token& stop) {
    std::uint32_t n = 0, told = 0;
    const auto publish = [&](std::uint32_t done) {
      found.published.store(n | done, std::memory_order_release);
      found.published.notify_one();
      told = n;
    };
    try {
      each_group([&](int32_t first, int32_t end, const OutputReadingRecord&) {
        if (stop.stop_requested()) return;
        note_group(first, end, [&](int32_t k) { found.at[n++] = k; });
        // A wake-up of the adding thread is a system call: the data found are told some
        // hundreds at a time rather than a transmitter group at a time.
        if (n - told >= NewData::kNewDataTold) publish(0);
      });
    } catch (...) {
      found.failure = std::current_exception();
    }
    publish(NewData::kAllFound);
  }

  // Adds the row of each record found new, as found, until all are or the bodies, once
  // made, have failed.
  void add_new_rows(NewData& found, const std::atomic<bool>& bodies_failed) {
    std::uint32_t i = 0;
    for (;;) {
      const std::uint32_t published = found.published.load(std::memory_order_acquire);
      for (const std::uint32_t n = published & ~NewData::kAllFound; i < n; ++i) {
        if (bodies_failed.load(std::memory_order_acquire)) return;
        locations_.add_row(output_record(records_, found.at[i]));
      }
      if ((published & NewData::kAllFound) != 0) return;
      found.published.wait(published, std::memory_order_acquire);
    }
  }

  // Calls f(first, end, opening) for each transmitter group [first, end) of the records.
  template <class F>
  void each_group(F&& f) const {
    const int32_t count = records_.output_reading_count;
    for (int32_t first = 1; first <= count;) {
      int32_t end = first + 1;
      const OutputReadingRecord& opening = output_record(records_, first);
      while (end <= count &&
             std::abs(output_record(records_, end).C1 - opening.C1) <= kSameTransmitter &&
             std::abs(output_record(records_, end).C2 - opening.C2) <= kSameTransmitter)
        ++end;
      f(first, end, opening);
      first = end;
    }
  }

  // The group's data in the order the files write them, its DC data and then its IP
  // data: found_new(k) for each record whose datum is new to the locations table.
  template <class New>
  void note_group(int32_t first, int32_t end, const New& found_new) {
    for (int32_t k = first; k < end; ++k)
      if (const OutputReadingRecord& r = output_record(records_, k);
          dc_used(r) && locations_.take(r))
        found_new(k);
    if (line_.resistivity_only) return;
    for (int32_t k = first; k < end; ++k)
      if (const OutputReadingRecord& r = output_record(records_, k);
          ip_used(r) && locations_.take(r))
        found_new(k);
  }

  enum class Body { Dc, Ip };

  // The group's lines of one body; each body keeps its own station cells, so that the two
  // may be made at once.
  void make_body(Body which, int32_t first, int32_t end, const OutputReadingRecord& opening) {
    NumberTexts& cells = stations_[static_cast<std::size_t>(which)];
    const auto station = [&cells](double value) -> const std::string& {
      // A line's readings share a few hundred stations, each formatted once.
      return cells.text(value, position);
    };
    const std::string transmitter = station(opening.C1) + station(opening.C2);
    auto block = [&](ObservationBody& body, auto used, auto data_line) {
      int32_t n = 0;
      for (int32_t k = first; k < end; ++k) n += used(output_record(records_, k)) ? 1 : 0;
      if (n == 0) return;
      ++body.transmitters;
      if (line_.version == Davo2zVersion::V2) body.add_line(transmitter + count_cell(n, 6));
      for (int32_t k = first; k < end; ++k) {
        const OutputReadingRecord& r = output_record(records_, k);
        if (used(r)) data_line(body, r);
      }
    };
    if (which == Body::Dc) {
      block(dc_, dc_used, [&](ObservationBody& body, const OutputReadingRecord& r) {
        const Davo2zDatum d = davo2z_dc_datum(r);
        add_data_line(body, transmitter, station(r.P1), station(r.P2), d.value, d.error);
      });
      return;
    }
    block(ip_, ip_used, [&](ObservationBody& body, const OutputReadingRecord& r) {
      // A pole transmitter beyond the receivers lists them from the far one.
      const bool reversed = r.C1 == r.C2 && (r.C1 >= r.P1 || r.P1 > r.P2);
      const double error = r.Mx >= 0 ? r.MxError : std::abs(r.Mx) + r.MxError;
      if (reversed)
        add_data_line(body, transmitter, station(r.P2), station(r.P1), r.Mx, error);
      else
        add_data_line(body, transmitter, station(r.P1), station(r.P2), r.Mx, error);
    });
  }

  // The receiver's two station cells, the value and its error, after the transmitter's
  // cells but in Version 2.0: a line of the body.
  void add_data_line(ObservationBody& body, const std::string& transmitter,
                     const std::string& first_receiver, const std::string& second_receiver,
                     double value, double error) const {
    std::string& line = body.text;
    if (line_.version != Davo2zVersion::V2) {
      line += transmitter;
      line += ' ';
    }
    line += first_receiver;
    line += second_receiver;
    append_value_cell(line, value);
    append_value_cell(line, error);
    line += "\r\n";
  }

  void write_file(OutputFile& file, const std::string& header, const ObservationBody& body,
                  bool ip) const {
    file.write_line(header);
    const bool tx_dipoles = line_.tx_dipoles;
    if (line_.version == Davo2zVersion::V2)
      file.write_line(davo2z_v2_array_line(body.transmitters, survey_type_, tx_dipoles,
                                           line_.ignore_fixed_electrodes));
    else if (line_.version == Davo2zVersion::V3)
      file.write_line(
          davo2z_v3_array_keyword(survey_type_, tx_dipoles, line_.ignore_fixed_electrodes));
    // The IP data say what they are, on the line before the data as the format has it.
    if (ip) file.write_line(kIpType);
    file.write_text(body.text);
  }

  const Davo2zLine& line_;
  const OutputSelectionState& records_;
  const int32_t survey_type_;
  const bool note_locations_;
  Ubc2dLocations locations_;
  ObservationBody dc_, ip_;
  // The cells of the stations by the bits of the station, of the DC and of the IP body.
  std::array<NumberTexts, 2> stations_;
};

// The pole-dipole array counts as dipole-dipole when the line has dipole transmitters
// and their second electrode is not replaced by the first.
bool dipole_dipole(int32_t survey_type, bool tx_dipoles, bool ignore_fixed) {
  using db::SurveyType;
  return survey_type == SurveyType::DipoleDipole ||
         (survey_type == SurveyType::PoleDipole && tx_dipoles && !ignore_fixed);
}

// The potential between M and N of unit current on ground of unit resistivity, times
// 2 pi, of the record's stations: (1/AM - 1/BM) - (1/AN - 1/BN), where an electrode on
// its partner or absent (-99999) is at infinity, as the DAVO2Z programs take it. 0 when
// a receiver stands on a transmitter electrode.
double potential_term(const OutputReadingRecord& r) {
  const auto absent = [](double station) { return std::abs(station - kAbsentStation) <= 0.1; };
  const bool b = !absent(r.C2) && r.C2 != r.C1;
  const bool n = !absent(r.P2) && r.P2 != r.P1;
  bool touching = false;
  const auto inverse = [&touching](double distance) {
    if (distance == 0) touching = true;
    return distance == 0 ? 0.0 : 1.0 / std::abs(distance);
  };
  // The potential of A, less that of B when there is one, at a receiver electrode.
  const auto potential = [&](double x) { return inverse(x - r.C1) - (b ? inverse(x - r.C2) : 0); };
  const double term = n ? potential(r.P1) - potential(r.P2) : potential(r.P1);
  return touching ? 0 : term;
}

}  // namespace

Davo2zDatum davo2z_dc_datum(const OutputReadingRecord& r) {
  // The normalising factor from the geometric term as the electrodes stand in the file,
  // so the value carries the sign they imply.
  const double g = potential_term(r);
  const double f =
      r.DataType == db::DataType::FrequencyDomain ? 2 * g / (kPi * kPi) : g / (2 * kPi);
  Davo2zDatum d;
  d.value = f * r.Resistivity;
  if (d.value == 0) d.value = 0;  // no "-0.0000E+0" for a zero term
  // A voltage-derived error is per ampere times 1000.
  d.error = r.ResErrorCount > 0 ? std::abs(f) * r.ResError : r.ResError / 1000;
  return d;
}

std::string davo2z_v2_array_line(int32_t transmitters, int32_t survey_type, bool tx_dipoles,
                                 bool ignore_fixed) {
  using db::SurveyType;
  const char* code = "    1    0";
  if (dipole_dipole(survey_type, tx_dipoles, ignore_fixed) ||
      survey_type == SurveyType::GradientArray)
    code = "    1    1";
  else if (survey_type == SurveyType::PolePole || survey_type == SurveyType::DownholePolePole)
    code = "    0    0";
  else if (survey_type == SurveyType::DipolePole)
    code = "    0    1";
  return count_cell(transmitters, 4) + code;
}

std::string davo2z_v3_array_keyword(int32_t survey_type, bool tx_dipoles, bool ignore_fixed) {
  using db::SurveyType;
  if (dipole_dipole(survey_type, tx_dipoles, ignore_fixed)) return "dipole-dipole";
  if (survey_type == SurveyType::PolePole) return "pole-pole";
  if (survey_type == SurveyType::DipolePole) return "dipole-pole";
  return "pole-dipole";
}

std::string davo2z_header(std::string_view lead_in, std::string_view line_entry, double now) {
  const std::string header = std::string(lead_in) + std::string(line_entry) + " from " +
                             kestrine::paths::file_base_name(db::survey_database().path) + " " +
                             util::numeric_date_time_text(now);
  return std::string(kestrine::text::first_chars(header, kHeaderLength));
}

void write_davo2z_observation_files(const Davo2zLine& line, std::string_view line_entry,
                                    double now) {
  Davo2zObservations(line).write(line_entry, now);
}

}  // namespace orvex::output
