// Fixed-loop TEM text files: a header block naming the source, the configuration and
// the window times, then one fixed-width line per TEM reading with its loop, component,
// line, station, position, transmitter settings and one value per channel. They take
// the place of every other format's lines for TEM readings. A number wider than its
// field loses decimals, never digits; one whose whole part does not fit is written as
// missing ("*"), and every value keeps a blank before it.
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"

#include "processing/window_sets/time_window_set.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// What the header of a TEM file names.
struct TemHeaderValues {
  std::string database_path;
  double date = 0;
  std::string units;
  std::string rx_line;  // the receiver line, or "MULTI" for the file of all lines
  float ramp_width = 0, rx_area = 0;
};

// "EM DATA FROM : survey.mdb (TOrvexdb  V5.08) 03/04/2012".
std::string tem_source_line(std::string_view database_path, double date);
// "CONFIG:FIXEDLOOP DATATYPE:TEM UNITS:(nT/s) LINE:100N INITDELAY:0.100 RXAREA:100".
std::string tem_config_line(const TemHeaderValues& values);
// The start, end and centre times of the windows, each entry under its channel column;
// then the column headings with one channel heading per window.
std::vector<std::string> tem_window_lines(const processing::TimeWindowSet& windows);

// The data line of a reading on the receiver line with `channels` channels.
std::string tem_data_line(const LineEntry& reading, std::string_view rx_line, int32_t channels,
                          std::string_view null_text);

// The index by which each line's TEM readings are found without reading the whole table,
// as an export of all lines asks for one line after another: by survey type, transmitter
// and receiver line. Made when the file has none; a file that cannot take it is read
// without it.
void ensure_tem_line_index(kestrine::dao::Database& db);

// The writer of TEM readings under every format: the header block to the line's file
// (and, for the first line, to the all-lines file, its line "MULTI"), "LINE:" and the
// line before each line's readings in the all-lines file, and every reading's line.
void write_tem_line(ExchangeLine& line);

}  // namespace orvex::output
