// The header lines of the column text files: the title line, the line header of
// Geosoft/AMIRA (and E3D CSEM) and of ASEG ESF files, and the ESF window lines.
#pragma once

#include "processing/window_sets/time_window_set.h"
#include "util/runtime/program_version.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// "IP DATA FROM : survey.mdb (Orvexdb  V2.05.17) 03/04/2012", and " Mx start = 580 Mx
// end = 1850" unless the survey is CSEM or the file ASEG ESF, followed by the note of an
// interval or window set the user chose for the export.
std::string exchange_title_line(std::string_view database_path, const util::ProgramVersion& version,
                                double date, int32_t survey_type, int32_t format_code,
                                float mx_start, float mx_end, std::string_view chosen_note = {});

// What a line header names.
struct LineHeaderValues {
  int32_t survey_type = 0;
  int32_t data_type = 1;
  std::string Rxch, Txch;
  double line_dipole = 0;
  bool inversion = false;  // "Output Inversion results": no window times
};

// "LINE: 1200N ARRAY:DPDP DIPOLE:25.0  UNITS:M T=120,20,20,...": the windows of the set
// for time-domain data, the base frequency and frequencies for CSEM spectra.
std::string exchange_line_header(const LineHeaderValues& line,
                                 const processing::TimeWindowSet& windows);

// "LINE:1200N ARRAY:DPDP DATATYPE:TDIP DIPOLE:25.0  UNITS:M NULL:-99999".
std::string esf_line_header(const LineHeaderValues& line);

// "NUMTIMES=10 TXFREQ=0.125000 ONTIME=2000.0 ...", then the window starts and ends
// (time domain) or the frequencies (frequency domain).
std::vector<std::string> esf_window_lines(int32_t data_type,
                                          const processing::TimeWindowSet& windows);

}  // namespace orvex::output
