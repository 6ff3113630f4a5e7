// The twenty "Current Node" > "Modify" items: their captions, prompts and closing
// messages, and the statements one item runs on the readings of one node.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvex::mainwin {

namespace modify_item {
inline constexpr int16_t DisplayLine = 0;
inline constexpr int16_t TxRxLine = 1;
inline constexpr int16_t TxLine = 2;
inline constexpr int16_t Tx2Line = 3;
inline constexpr int16_t TxTx2Line = 4;
inline constexpr int16_t RxLine = 5;
inline constexpr int16_t Rx2Line = 6;
inline constexpr int16_t RxRx2Line = 7;
inline constexpr int16_t Shift = 8;
inline constexpr int16_t Elevations = 9;
inline constexpr int16_t FixedTx = 10;
inline constexpr int16_t CurrentAToMa = 11;
inline constexpr int16_t CurrentUaToMa = 12;
inline constexpr int16_t CurrentVoltageToMilli = 13;
inline constexpr int16_t CopyTxLine = 14;
inline constexpr int16_t CopyRxLine = 15;
inline constexpr int16_t CopyBothLines = 16;
inline constexpr int16_t DipoleSpacing = 17;
inline constexpr int16_t DipoleSumming = 18;
inline constexpr int16_t FixedRx = 19;
}  // namespace modify_item

struct ModifyItem {
  const char* caption;
  const char* prompt;  // nullptr: the item asks nothing or shows a dialog
  const char* title;
  const char* message;  // the closing message
};

inline constexpr std::array<ModifyItem, 20> kModifyItems = {{
    {"Display Line Number", "Enter the new display line number", "Change the Treelist Line Number",
     "The line numbers have been changed"},
    {"Tx/Rx Line number", "Enter the new Tx/Rx line number (with suffix)",
     "Change the Tx/Rx Line Number (where Tx line=Rx line)", "The line numbers have been changed"},
    {"Tx1 Line Number", "Enter the new Tx line number (with suffix)", "Change the Tx Line Number",
     "The line numbers have been changed"},
    {"Tx2 Line Number", "Enter the new Tx line number (with suffix)", "Change the Tx Line Number",
     "The line numbers have been changed"},
    {"Tx1/Tx2 Line Number", "Enter the new Tx line number (with suffix)",
     "Change the Tx Line Number", "The line numbers have been changed"},
    {"Rx1 Line Number", "Enter the new Rx line number (with suffix)", "Change the Rx Line Number",
     "The line numbers have been changed"},
    {"Rx2 Line Number", "Enter the new Rx line number (with suffix)", "Change the Rx Line Number",
     "The line numbers have been changed"},
    {"Rx1/Rx2 Line Number", "Enter the new Rx line number (with suffix)",
     "Change the Rx Line Number", "The line numbers have been changed"},
    {"Apply Shift to electrode coordinates", "Enter the shift to apply to the electrode locations",
     "Specify the electrode shift", "The line numbers have been changed"},
    {"Undefined Elevations", "Enter the station elevation to replace undefined values",
     "Replace undefined elevations", "The elevations have been updated"},
    {"Specify Fixed Tx Electrodes", nullptr, nullptr,
     "The remote electrode coordinates have been updated"},
    {"Convert Tx I from A to mA (multiply by 1000)", nullptr, nullptr,
     "The TxI and AppRes values have been updated"},
    {"Convert Tx I from uA to mA (divide by 1000)", nullptr, nullptr,
     "The TxI and AppRes values have been updated"},
    {"Convert TxI/Vp from A/V to mA/mV", nullptr, nullptr,
     "The TxI and Vp values have been updated"},
    {"Copy Tx1 Line Number to Tx2", nullptr, nullptr, "The Line numbers have been updated"},
    {"Copy Rx1 Line Number to Rx2", nullptr, nullptr, "The Line numbers have been updated"},
    {"Copy Tx1/Rx1 Line Number2 to Tx2/Rx2", nullptr, nullptr,
     "The Line numbers have been updated"},
    {"Specify Dipole spacing", "Enter the new Dipole spacing to use for N-level calculation",
     "Dipole spacing", "The dipole size has been updated"},
    {"Dipole summing", nullptr, nullptr, nullptr},
    {"Specify Fixed Rx Electrodes", nullptr, nullptr, "The line numbers have been changed"},
}};

// Runs the statements of item `Index` (-10 and -19 the C1 and P1 halves of the fixed
// electrode items) on the readings of node `nown`, each written to current_sql first:
// `newline` is the new label; `newlineN` its line number, or the typed shift, elevation
// or dipole spacing; `stn` the station of a fixed electrode; `dipoleFileNameID` the
// survey file that limits a fixed-electrode change (-1 all files). Items 14 to 16 copy
// the line selected in the display (`tx_line`, `rx_line`) and change nothing while none
// is selected. Database errors pass to the caller.
void apply_modify_node_action(int16_t Index, int32_t nown, const std::string& newline,
                              double newlineN, double stn, int32_t dipoleFileNameID,
                              const std::string& tx_line = {}, const std::string& rx_line = {});

}  // namespace orvex::mainwin
