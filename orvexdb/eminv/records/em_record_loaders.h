// The loaders of the EM records from the open survey database's EM tables ([Inversion
// Control], [EM Transmitters], [EM Receivers], [Initial Inversion Models]).
#pragma once

#include <cstdint>
#include <string>

namespace orvex::eminv {

// Loads the control row `id` with its transmitters and receivers into the program-wide
// records. Status 0 when loaded, or when the records already hold that control of this
// database (then nothing is read again); controlName then holds the control's Name.
// Status -1 when no control row has that ID (nothing changes, the caller reports it),
// and -1 with a message when the control cannot be loaded whole: a transmitter or
// receiver row it names is missing, a stored table is shorter than its count, a count
// is out of range or the pair list is not numbers. Nothing changes then either.
// A database error goes to the caller, with nothing changed.
// The first transmitter's loop size of 0 is stored as 350 x 350 in memory and in its row.
void read_inversion_control(int32_t id, std::string& controlName, int32_t& status);

// Loads the initial model row `id` into the program-wide LayerModel, unless modelName
// already names it with the same layer count. Status -1 when no row has that ID, and
// -1 with a message when its layer table is shorter than its layer count; the model
// is unchanged then.
void read_initial_model(int32_t id, std::string& modelName, int32_t& status);

}  // namespace orvex::eminv
