// Zonge AVG data lines of the GDP layout for tests that write small AVG files.
#pragma once

#include <string>
#include <vector>

namespace orvex::testing {

// A layout-2 line: marker, date, Tx pair, Rx pair, ..., N (14), current (15), frequency
// (19), magnitude (22), standard error (23), phase (25), date and time (37, 38), map
// positions and elevations of C1, C2, P1, P2 (43 to 54).
inline std::string zonge_avg_station_line(const std::string& frequency, const std::string& value,
                                          const std::string& date = "2004-01-15") {
  std::vector<std::string> f(54, "0");
  f[0] = "1";
  f[2] = "0";
  f[3] = "25";
  f[4] = "100";
  f[5] = "125";
  f[13] = "3";
  f[14] = "2";
  f[18] = frequency;
  f[21] = value;
  f[22] = "0.5";
  f[24] = "15";
  f[36] = date;
  f[37] = "10:15:00";
  for (int i = 42; i < 54; ++i) f[i] = std::to_string(1000 + i);
  std::string line;
  for (const std::string& field : f) line += (line.empty() ? "" : " ") + field;
  return line;
}

}  // namespace orvex::testing
