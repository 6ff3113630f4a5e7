// Which stored station of a line a station names: the one rule every station lookup by
// line and station follows (the rows of [Stations Table] and [Location Lookup Table],
// the stations of a line the location lookup resolves against, the station list a
// location file is matched with). It works on the line's station values alone, so that
// an index or a map of a line's stations can serve it as well as a recordset.
//
// Electrodes along a line stand a spacing apart; two stations are the same station
// only when they lie closer than half that spacing. On lines of 1 m and wider spacings
// the windows the survey files were stored with stay (1, or 0.5 for the lookup's
// stations); on lines of sub-metre spacing those windows reach the neighbours, and each
// store rewrote the row of the electrode before.
#pragma once

#include "dao/dao.h"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::geometry {

// Stations of a line closer than this are one station, whatever the spacing: a station
// repeated with the rounding of another file, or measured twice.
inline constexpr double kOneStation = 0.05;

// The smallest spacing between the distinct stations of a line (within kOneStation of
// each other counting as one); where the line holds a single distinct station, the
// spacing between it and `asked`, the station about to be stored or looked up on it, so
// that the second electrode of a close line is not taken for the first. Empty when
// nothing tells a spacing.
std::optional<double> smallest_station_spacing(std::span<const double> stations,
                                               std::optional<double> asked = {});

// How far a station may lie from a stored one to be that station: half the line's
// smallest spacing where the spacing is below 1; else the window of the lookup on lines
// of 1 m and wider (also where no spacing is known): `wide`, with the station asked for
// compared rounded to 0.1 where `rounded_when_wide`, as those lines were always matched.
struct StationWindow {
  double window = 0;
  bool rounded = false;
  double compared(double asked) const;
};
StationWindow station_window(std::optional<double> spacing, double wide, bool rounded_when_wide);
// The window of a line for a station about to be stored on it (`asked` telling the
// spacing of a line of one station).
StationWindow line_station_window(std::span<const double> stations, double asked, double wide,
                                  bool rounded_when_wide);

// The station nearest `asked` closer than the window, as an index into `stations` (any
// order); of two at the same distance, the first. Empty when none lies within it.
std::optional<std::size_t> nearest_within(std::span<const double> stations, double asked,
                                          const StationWindow& window);

// What a search for a line's station is for: storing the station (the station about to
// be stored tells the spacing of a line of one station, so that the second electrode of
// a close line gets a row of its own), or finding the row of a station the survey holds.
enum class StationSearch { Storing, Finding };

// The row of a recordset over a table of stations (SurveyLine, Station) that the station
// of the line names: the nearest within the line's window (the wide window 1, the station
// compared rounded to 0.1), the recordset left on it; with `after_current`, the nearest
// such row after the current one. False when none, the recordset then left anywhere. The
// label is a bound value.
bool find_station_of_line(kestrine::dao::Recordset& rs, std::string_view line, double station,
                          StationSearch search, bool after_current = false);

// The stations of one line's rows, in the rows' order, kept as a run of stores changes
// them, so that a station is found by the rule above without reading every row of the
// line each time: the same row found (the nearest within the line's window, the first
// of two as near), in time that grows with the log of the line's rows. A row whose
// station is not a number (a Null) is never found, as a search passes it over.
class LineStationIndex {
 public:
  // A row after those held; its index in their order.
  std::size_t add(double station);
  // The row's station becomes `station`.
  void move(std::size_t row, double station);
  // The row `station` names (the search as find_station_of_line's), by its index.
  std::optional<std::size_t> find(double station, StationSearch search) const;

 private:
  void insert(std::size_t row);
  void erase(std::size_t row);
  void add_step(double step);
  void remove_step(double step);
  std::vector<double> stations_;
  // The rows by station (then by order), and the steps between neighbours in it that
  // count as a spacing (kOneStation and above).
  std::set<std::pair<double, std::size_t>> sorted_;
  std::multiset<double> steps_;
};

}  // namespace orvex::geometry
