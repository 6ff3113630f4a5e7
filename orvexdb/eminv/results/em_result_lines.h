// The lines of the text files of a line's EM inversion results: the profile file (one
// line per station), the error file (one per channel) and the model section file (one
// per layer or depth sample). Fields are right-aligned numbers; a number that fills or
// overflows its field is written whole after one blank, so the columns stay apart and
// no digit is lost.
#pragma once

#include <string>
#include <string_view>

namespace orvex::eminv {

inline constexpr const char* em_model_file_header =
    "Line  Station  East  North  RL Depth Con Res LogRes";
inline constexpr const char* em_error_file_header =
    " Station  East  North  Time Obs Mod PctErr PctWght";
inline constexpr const char* em_profile_file_header =
    "Line Station  East  North  DTM  RadAlt  HeliZ  RMSError  Basement";
// Con, Res and LogRes of a layer whose resistivity is 0 or below.
inline constexpr const char* em_no_resistivity_fields = "           *           *           *";

// The value in the format pattern, padded on the left to the width.
std::string em_result_field(double value, std::string_view pattern, int width);

struct EmStationPlace {
  double station = 0, east = 0, north = 0;
};

std::string em_profile_line(std::string_view line, const EmStationPlace& at, double dtm,
                            double heliz, double misfit, double basement);
std::string em_error_line(const EmStationPlace& at, double time, double observed, double modelled,
                          double error, double weight);
std::string em_model_line(std::string_view line, const EmStationPlace& at, double rl, double depth,
                          double resistivity);

}  // namespace orvex::eminv
