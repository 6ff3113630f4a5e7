// The statements of "Edit Tx Remote": the single current or potential electrode of pole
// arrays filed as the wrong electrode, and a remote electrode entered by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::dbmaint {

// The remote typed in the dialog of items 3 and 4.
struct RemoteElectrode {
  std::string label;
  double number = 0;
  double station = 0;
};

// The UPDATE statements of item `Index` (0 C2 -> C1, 1 C1 -> C2, 2 swap C1 and C2, 3 fixed
// C2 coordinates, 4 fixed Tx line number, 5 P2 -> P1, 6 P1 -> P2) over the pole arrays'
// readings, in the order they run; `remote` is read by items 3 and 4.
std::vector<std::string> remote_electrode_statements(int32_t Index, const RemoteElectrode& remote);

}  // namespace orvex::dbmaint
