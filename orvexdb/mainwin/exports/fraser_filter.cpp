#include "mainwin/exports/fraser_filter.h"

#include "mainwin/exports/location_file_text.h"

#include "db/survey_database.h"
#include "export/output_file.h"
#include "util/numbers/number_text.h"
#include "util/numbers/print_numbers.h"

#include "dao/dao.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr double kNoMean = -9999;

// The side means of one station: side A where P1 < C1, side B where P1 >= C1. Each
// group's mean weighs the same, whatever its number of readings.
class StationSides {
 public:
  explicit StationSides(float max_level) : max_level_(max_level) {}

  // A reading of the current group.
  void add(Recordset& r) {
    if (!flag_set(r.Fields("UseReading").value())) return;
    const double level = number_or(r.Fields("NLevel").value(), 0);
    if (!(level >= 1 && level <= max_level_)) return;
    if (flag_set(r.Fields("UseRes").value())) {
      const Value v = r.Fields("ApparentResistivity").value();
      // Missing-value markers (-9999, -99999) are no data.
      if (has_number(v) && v.as_double() > -9990) res_sum_ += v.as_double(), ++res_count_;
    }
    if (flag_set(r.Fields("UseIP").value())) {
      const Value v = r.Fields("Mx").value();
      if (has_number(v) && v.as_double() > 0) mx_sum_ += v.as_double(), ++mx_count_;
    }
  }
  void close_group(bool side_a) {
    Side& s = side_a ? a_ : b_;
    if (res_count_ > 0) s.res.push_back(res_sum_ / res_count_);
    if (mx_count_ > 0) s.mx.push_back(mx_sum_ / mx_count_);
    res_sum_ = mx_sum_ = 0;
    res_count_ = mx_count_ = 0;
  }
  std::pair<double, double> means(bool side_a) const {
    const Side& s = side_a ? a_ : b_;
    return {mean(s.res), mean(s.mx)};
  }

 private:
  struct Side {
    std::vector<double> res, mx;
  };
  static double mean(const std::vector<double>& v) {
    if (v.empty()) return kNoMean;
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
  }
  float max_level_;
  double res_sum_ = 0, mx_sum_ = 0;
  int32_t res_count_ = 0, mx_count_ = 0;
  Side a_, b_;
};

std::string fraser_line(double line, double position, std::pair<double, double> means) {
  return util::print_number_field(line) + util::print_number_field(position) +
         util::print_number_field(means.first) + util::print_number_field(means.second);
}

// A finished station: its line value, position, dipole length and side means.
struct FraserStation {
  double line = 0, x = 0, a = 0;
  std::pair<double, double> side_a, side_b;
};

// Walks the readings, in station then group order, into finished stations. The station
// key is `station_column`, the group key `group_column`; `receiver` says which of the two
// is P1 when the sides are told apart.
template <typename StationValues>
std::vector<FraserStation> fraser_stations(Recordset& r, float max_level,
                                           const char* station_column, const char* group_column,
                                           bool receiver, StationValues station_values) {
  std::vector<FraserStation> out;
  std::optional<double> station, group;
  std::optional<StationSides> sides;
  FraserStation current;
  auto side_a = [&] {
    const double p1 = receiver ? *station : *group, c1 = receiver ? *group : *station;
    return p1 < c1;
  };
  auto finish = [&] {
    if (!station) return;
    if (group) sides->close_group(side_a());
    current.side_a = sides->means(true);
    current.side_b = sides->means(false);
    out.push_back(current);
  };
  for (; !r.IsEOF(); r.MoveNext()) {
    const double s = number_or(r.Fields(station_column).value(), 0);
    const double g = number_or(r.Fields(group_column).value(), 0);
    if (!station || s != *station) {
      finish();
      station = s;
      group.reset();
      sides.emplace(max_level);
      current = FraserStation{};
      station_values(r, current);
    }
    if (group && g != *group) sides->close_group(side_a());
    group = g;
    sides->add(r);
  }
  finish();
  return out;
}

double dipole_length(Recordset& r) {
  return std::fabs(number_or(r.Fields("P2").value(), 0) - number_or(r.Fields("P1").value(), 0));
}

std::vector<std::optional<std::string>> receiver_lines() {
  std::vector<std::optional<std::string>> lines;
  Recordset r =
      open_survey_kept("Select DISTINCT RxLine FROM [Readings Data Table] ORDER BY RxLine");
  for (; !r.IsEOF(); r.MoveNext()) {
    const Value v = r.Fields(0).value();
    lines.push_back(v.is_null() ? std::nullopt : std::optional<std::string>(v.as_text()));
  }
  return lines;
}

// The three files of a writer: all, forward (side B) and back (side A).
void write_station_files(bool receiver, float max_level) {
  const auto lines = receiver_lines();
  if (lines.empty()) {
    kestrine::prompt::message_box("No data");
    return;
  }
  const char* tag = receiver ? "Rx" : "Tx";
  output::OutputFile all(std::string("fraser_") + tag + "_all.dat");
  output::OutputFile fwd(std::string("fraser_") + tag + "_fwd.dat");
  output::OutputFile back(std::string("fraser_") + tag + "_back.dat");
  for (const auto& label : lines) {
    // A line without a label has no readings that a comparison with it can select.
    if (!label) continue;
    Recordset r = open_survey_kept(
        std::string("Select * FROM [Readings Data Table] WHERE RxLine = ? ORDER BY ") +
            (receiver ? "P1,C1" : "C1,P1"),
        {Value(*label)});
    const std::vector<FraserStation> stations =
        receiver ? fraser_stations(r, max_level, "P1", "C1", true,
                                   [&](Recordset& row, FraserStation& st) {
                                     const double p1 = number_or(row.Fields("P1").value(), 0);
                                     const double p2 = number_or(row.Fields("P2").value(), 0);
                                     st.line = util::parse_coordinate_value(*label);
                                     st.x = (p1 + p2) / 2;
                                     st.a = dipole_length(row);
                                   })
                 : fraser_stations(r, max_level, "C1", "P1", false,
                                   [](Recordset& row, FraserStation& st) {
                                     st.line = (number_or(row.Fields("RxLineNumber").value(), 0) +
                                                number_or(row.Fields("TxLineNumber").value(), 0)) /
                                               2;
                                     st.x = number_or(row.Fields("C1").value(), 0);
                                     st.a = dipole_length(row);
                                   });
    for (const FraserStation& st : stations) {
      // Receiver stations shift by 2a, transmitter stations by a, towards the other side.
      const double shift = receiver ? 2 * st.a : -st.a;
      const std::string a_line = fraser_line(st.line, st.x + shift, st.side_a);
      const std::string b_line = fraser_line(st.line, st.x - shift, st.side_b);
      all.write_line(a_line);
      all.write_line(b_line);
      back.write_line(a_line);
      fwd.write_line(b_line);
    }
  }
  all.finish();
  fwd.finish();
  back.finish();
}

}  // namespace

void write_fraser_rx_outputs(float max_level) { write_station_files(true, max_level); }

void write_fraser_tx_outputs(float max_level) { write_station_files(false, max_level); }

void write_fraser_tx_electrode_output(float max_level) {
  Recordset pairs =
      open_survey_kept("Select DISTINCT TxLine,C1 FROM [Readings Data Table] ORDER BY TxLine,C1");
  if (pairs.IsEOF()) return;
  std::vector<FraserStation> stations;
  for (; !pairs.IsEOF(); pairs.MoveNext()) {
    const Value label = pairs.Fields(0).value(), c1 = pairs.Fields(1).value();
    if (label.is_null() || !has_number(c1)) continue;
    // The stored C1 itself is the key: a position with more decimals still finds its
    // readings.
    Recordset r = open_survey_kept(
        "Select * FROM [Readings Data Table] WHERE TxLine = ? AND C1 = ? ORDER BY P1",
        {Value(label.as_text()), c1});
    const std::string text = label.as_text();
    for (const FraserStation& st :
         fraser_stations(r, max_level, "C1", "P1", false, [&](Recordset&row, FraserStation&s) {
           s.line = util::parse_coordinate_value(text);
           s.x = number_or(row.Fields("C1").value(), 0);
           s.a = dipole_length(row);
         }))
      stations.push_back(st);
  }
  output::OutputFile file("fraser_Tx.dat");
  for (const FraserStation& st : stations) {
    file.write_line(fraser_line(st.line, st.x - 1.5 * st.a, st.side_a));
    file.write_line(fraser_line(st.line, st.x + 1.5 * st.a, st.side_b));
  }
  file.finish();
}

FraserRun run_fraser_filter(bool receiver) {
  const std::optional<std::string> answer =
      kestrine::prompt::input_box("Enter the maximum n level to use", "Max filter depth", "1");
  if (!answer || answer->empty()) return FraserRun::ended;
  const std::optional<double> value = util::read_plain_number(*answer);
  if (!value) {
    kestrine::prompt::beep();
    return FraserRun::not_a_number;
  }
  const float max_level = static_cast<float>(*value);
  if (max_level < 1) {
    kestrine::prompt::message_box("The maximum level must be greater than or equal to 1");
    return FraserRun::below_one;
  }
  try {
    if (receiver)
      write_fraser_rx_outputs(max_level);
    else
      write_fraser_tx_outputs(max_level);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while writing the filtered data: ") + e.what());
    return FraserRun::failed;
  }
  kestrine::prompt::message_box("The filtered data has been calculated");
  return FraserRun::calculated;
}

}  // namespace orvex::mainwin
