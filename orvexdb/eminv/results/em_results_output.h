// Writes the stored layered-earth inversion results of one line as the model section
// file, the error file and the profile file, and then the section grids when the
// output definitions ask for them. The EM output window and the batch command
// "EMOUTPUT" call it; every message goes through the prompt layer, which a batch run
// replaces by one that only logs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::eminv {

// What the output window shows while the output runs; none in a batch run.
class EmOutputProgress {
 public:
  virtual ~EmOutputProgress() = default;
  // Progress 0 shown, the busy pointer set and the progress text cleared.
  virtual void begin() = 0;
  // A new line of the progress text, the caret put after it.
  virtual void append_line(const std::string& text) = 0;
  virtual void show_progress(int32_t percent, int32_t lines_written) = 0;
  // The progress bar hidden and the pointer restored.
  virtual void end() = 0;
};

// The "<prefix>" of the output path: the path without the extension of its file name.
std::string em_output_prefix(const std::string& output_path);

// Writes the results of the stations (station numbers, ascending) of the line named in
// the program-wide output definitions to their OutputFile. True when every file (and
// every grid asked for) was written; false after a message otherwise.
bool write_emlayer_results(const std::vector<double>& stations, EmOutputProgress* progress);

// The same for the stations of the line on display.
bool output_emlayer_inversion(EmOutputProgress* progress);

// The batch command's entry: the line and file it names, grids when asked.
void output_emlayer_inversion_for_batch(const std::string& line, const std::string& file,
                                        bool gridding);

}  // namespace orvex::eminv
