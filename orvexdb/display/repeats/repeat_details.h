// The repeats of the current display cell: the repeat list, the details of one repeat,
// the means of the used repeats and the decay-edit buttons.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::display {

// The caption of the repeat graph for the current cell and repeat_count: " Line : ..."
// or, for TEM data, " Tx Line : ... Rx Line : ... Station : ...".
std::string repeat_cell_caption();

// Lists the readings of the current cell in repeat_list; status 0, or -1 when there is
// no valid, non-empty current cell.
void initialise_repeat_data_list(int32_t& status);

// Shows repeat `repeat` (clamped to 1..repeat_count and written back) of the current
// cell in the repeat frames.
void display_repeat_details(int32_t& repeat);

// Shows the means of the current cell's used repeats in the point-values frame ("*"
// where no repeat contributes; all "*" for TEM data).
void display_repeat_averages();

// Shows the decay save and undo buttons while decay edits are pending; "Save" and
// "Undo" act on the picked reading only when its own decay is pending.
void show_decay_edit_buttons(int32_t reading);

// The "Res / K" box: the apparent resistivity ("0.00") and, where the reading has a
// geometric factor, " / " and K ("0.0000E+00"): the factor in metres that gives the
// resistivity from the voltage and current, rho = K |Vp / I|. The stored factor is
// G = 1 / K in 1/m, signed by the electrode layout (rho = |Vp / I / G|), so K = 1 / |G|;
// a factor of 0 or a missing one (-9990 and below) shows the resistivity alone.
std::string resistivity_and_factor_text(double resistivity, double stored_factor);

// The names of the detrend and telluric methods by stored index, "NA" or "" outside.
const char* detrend_method_name(int32_t method);
const char* telluric_method_name(int32_t method);

}  // namespace orvex::display
