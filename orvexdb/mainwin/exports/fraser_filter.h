// Fraser-filter style files: for every station of a line, the apparent resistivity and
// chargeability of the readings on each side of it, averaged group by group and placed
// towards the other electrode. The files go to the current folder.
#pragma once

#include <cstdint>

namespace orvex::mainwin {

enum class FraserRun {
  ended,         // empty answer or Cancel
  not_a_number,  // the caller sounds the beep
  below_one,     // "The maximum level must be greater than or equal to 1" shown
  calculated,    // the writer ran; "The filtered data has been calculated" shown
  failed,        // the writer failed; its error shown
};

// Asks for the largest n level and writes the receiver-station files (receiver true)
// or the transmitter-station files.
FraserRun run_fraser_filter(bool receiver);

// "fraser_Rx_all.dat", "fraser_Rx_fwd.dat" and "fraser_Rx_back.dat"; "No data" when the
// table has no receiver line. Errors pass to the caller.
void write_fraser_rx_outputs(float max_level);
// "fraser_Tx_all.dat", "fraser_Tx_fwd.dat" and "fraser_Tx_back.dat".
void write_fraser_tx_outputs(float max_level);
// "fraser_Tx.dat", per transmitter line and C1; nothing without readings.
void write_fraser_tx_electrode_output(float max_level);

}  // namespace orvex::mainwin
