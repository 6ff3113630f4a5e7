// The process control list: the stations of one line still to be inverted, each with
// its inversion control, start model and run options, loaded from [Process Control
// Table] for the run driver's list modes, or deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::eminv {

// Program-wide. Entries 1 to process_list_count, in ascending order of station; entry 0
// is never used.
struct ProcessControlList {
  int32_t process_list_count = 0;
  std::vector<double> process_list_stations;
  std::vector<int32_t> process_list_control_ids;
  std::vector<int32_t> process_list_model_ids;
  std::vector<double> process_list_time_offsets;
  std::vector<double> process_list_amplitude_scales;
  // RejectMisfitIncrease as stored, held as a Double.
  std::vector<double> process_list_reject_flags;
};

ProcessControlList& process_control_list();
void reset_process_control_list();

// The list command for the line `chline` (compared with the stored label letter case
// aside, as the database compares text): iAct -1 deletes every row of the line;
// any other value loads the line's rows into the list. The count is 0 first in both
// cases; a line without rows, and a delete, leave the arrays as they were. The
// statement run is kept in current_sql. Database errors (no database open, no table)
// are raised to the caller; a load that fails part way leaves the count 0 and the arrays
// as they were.
void get_inversion_control_list(int32_t& iAct, std::string& chline);

}  // namespace orvex::eminv
