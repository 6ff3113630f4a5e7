// "Output Data" of the output window as a crew presses it, for the export benchmarks: the
// window loaded over the open survey, a format, local coordinates, the survey's first
// line (or all lines) and its window set chosen, the files going to a folder of their own,
// the press reporting to the main window's progress bar and yielding to the Qt event loop.
#pragma once

#include "bench/support/bench_program.h"
#include "bench/support/synthetic_instrument_files.h"
#include "bench/support/written_files.h"
#include "export/output_format_code.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex::output {
class OutputWindow;
}

namespace orvex::bench {

// A survey of `readings` readings of the kind (on one line; a TEM survey on lines of
// kTemLineReadings), as a crew exports it: the
// import's survey (imported_survey), its node's data used, and the plot points brought up to date
// by the program's upkeep. Made at the first call of the run, then kept; the presses add their
// audit rows to it. With KESTRINE_BENCH_SURVEYS naming a folder the surveys are kept
// there for later runs, and one found there is taken as it is (empty the folder when the
// import has changed).
const std::filesystem::path& export_survey(int32_t readings, Positions positions,
                                           SurveyKind kind = SurveyKind::Ip);

struct OutputPress {
  output::OutputFormatCode format = output::OutputFormatCode::GeosoftAmira;
  // "Output average": repeat readings at one position written as one mean.
  bool average = false;
  // "Use old Brask/UBC 3D output routines".
  bool old_routines = false;
  // The answer to the press's one input box where what it offers is no file name.
  std::string typed_name;
  // "All Lines" in place of the survey's first line.
  bool all_lines = false;
};

struct PressedOutput {
  double seconds = 0;                        // the press alone
  double cpu_seconds = 0;                    // the processor time it took, all threads
  double thread_cpu_seconds = 0;             // and on the press's own thread
  PressTime time;                            // when it ran, as the program tells the time
  std::vector<std::filesystem::path> files;  // what it wrote, in name order
  std::vector<std::string> said;             // the prompt's texts during the press
  std::filesystem::path survey;              // the copy it ran on, closed
};

// Opens a fresh copy of `survey` (an export may store default errors or locations in
// it, which the next press must not find), loads the window over it, empties `folder`
// and presses Output Data with the choices of `press`; the press alone is timed.
PressedOutput press_output_data(const OutputPress& press, const std::filesystem::path& survey,
                                const std::filesystem::path& folder);

}  // namespace orvex::bench
