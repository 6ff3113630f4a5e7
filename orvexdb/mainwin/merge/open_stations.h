// The stations of the open survey database by line, for the merge's test of each incoming
// position: the table is read once per merge, not once per position. A station is
// present as the engine finds it with "SurveyLine = ? AND Station > ? AND Station < ?":
// the line compared without regard to ASCII letter case, stored text as it stands
// (spaces and all), the station strictly within 1; a row without a line or a numeric
// station is never found.
#pragma once

#include "dao/dao.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace orvex::mainwin {

class OpenStations {
 public:
  // Every row of [Stations Table] of `db`.
  explicit OpenStations(kestrine::dao::Database& db);
  // Whether the line (as the query binds it, already trimmed) has a station less than 1
  // from `station`.
  bool has(std::string_view line, double station) const;
  // A row just stored with this line and station.
  void add(std::string_view line, double station);

 private:
  // Keyed by the line with its ASCII letters in upper case.
  std::map<std::string, std::multiset<double>, std::less<>> by_line_;
};

}  // namespace orvex::mainwin
