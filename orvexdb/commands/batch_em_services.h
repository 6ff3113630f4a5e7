// The EM layered-earth runs that the unattended command line drives. The EM area
// installs them in the shell state; until it does, the command line refuses the
// keywords that need them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::commands {

// One inversion run of a line, as the command line asks for it.
struct EmInversionRun {
  int32_t resume = 0;
  int32_t forward_option = 0;
  int32_t previous_model_flag = 0;
  std::string tx_line;
  int32_t control_id = 0;
  int32_t model_id = 0;
  int32_t first_station = 0;
  int32_t last_station = 0;
  int32_t station_step = 1;
  float previous_model_threshold = 0;
  double time_offset = 0.0;
  double amplitude_scale = 1.0;
  int32_t reject_misfit_increase = 1;
  int32_t skip_count = 10;
};

struct BatchEmServices {
  // Imports a finished run folder into a new database (mode -1: no messages).
  std::function<void(int32_t mode, const std::string& control_file, const std::string& project,
                     const std::string& line, const std::string& database, int32_t& status)>
      import_emlayer_inversion;
  // Makes the line node of that number the displayed node; false when there is none.
  using LineSelector = std::function<bool(const std::string& line_number)>;
  // Inverts every line listed in [Process Control Table] of the open database, showing
  // each through the selector. Non-zero when a line was skipped or failed.
  std::function<int(const LineSelector& select_line)> run_emlayer_process;
  std::function<void(const EmInversionRun& run)> run_emlayer_inversion;
  // Reads an output-definitions file; grid_images is set when it asks for
  // nearest-neighbour or minimum-curvature grid images. A negative status on failure.
  std::function<void(const std::string& path, bool& grid_images, int32_t& status)>
      read_emlayer_output_definitions;
  // Writes the inverted line to the file, gridded when asked.
  std::function<void(const std::string& line, const std::string& file, bool gridding)>
      output_emlayer_inversion;
};

}  // namespace orvex::commands
