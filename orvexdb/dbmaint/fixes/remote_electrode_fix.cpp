#include "dbmaint/fixes/remote_electrode_fix.h"

#include "dbmaint/fixes/line_labels.h"

#include <array>
#include <utility>

namespace orvex::dbmaint {

namespace {

constexpr const char* kPoleTx = " WHERE SurveyType = 2 OR SurveyType = 5";
constexpr const char* kPoleRx = " WHERE SurveyType = 5";

}  // namespace

std::vector<std::string> remote_electrode_statements(int32_t Index, const RemoteElectrode& remote) {
  const std::string set = "UPDATE [Readings Data Table] SET ";
  switch (Index) {
    case 0:
      return {set +
              "TxLine = Tx2Line, TxLineNumber = Tx2LineNumber, C1 = C2, C1X = C2X, C1Y = "
              "C2Y, MapC1X = MapC2X, MapC1Y = MapC2Y" +
              kPoleTx};
    case 1:
      return {set +
              "Tx2Line = TxLine, Tx2LineNumber = TxLineNumber, C2 = C1, C2X = C1X, C2Y = "
              "C1Y, MapC2X = MapC1X, MapC2Y = MapC1Y" +
              kPoleTx};
    case 2: {
      std::vector<std::string> swap;
      for (const auto& [a, b] :
           std::array<std::pair<const char*, const char*>, 7>{{{"TxLine", "Tx2Line"},
                                                               {"TxLineNumber", "Tx2LineNumber"},
                                                               {"C1", "C2"},
                                                               {"C1X", "C2X"},
                                                               {"C1Y", "C2Y"},
                                                               {"MapC1X", "MapC2X"},
                                                               {"MapC1Y", "MapC2Y"}}})
        swap.push_back(set + a + " = " + b + ", " + b + " = " + a + kPoleTx);
      return swap;
    }
    case 3: {
      // The local grid's rule: the number of an N or S line is a northing (y), of an E or W
      // line an easting (x); the station runs along the other axis.
      const std::string v = statement_number(remote.number);
      const std::string s = statement_number(remote.station);
      const bool number_in_x = std::string(line_number_axis(remote.label)) == "x";
      return {set + "Tx2Line = " + sql_text(remote.label) + ", Tx2LineNumber = " + v +
              ", C2 = " + s + ", C2X = " + (number_in_x ? v : s) +
              ", C2Y = " + (number_in_x ? s : v) + kPoleTx};
    }
    case 4:
      return {set + "TxLine = " + sql_text(remote.label) +
              ", TxLineNumber = " + statement_number(remote.number) + kPoleTx};
    case 5:
      return {set +
              "RxLine = Rx2Line, RxLineNumber = Rx2LineNumber, P1 = P2, P1X = P2X, P1Y = "
              "P2Y, MapP1X = MapP2X, MapP1Y = MapP2Y" +
              kPoleRx};
    default:
      return {set +
              "Rx2Line = RxLine, Rx2LineNumber = RxLineNumber, P2 = P1, P2X = P1X, P2Y = "
              "P1Y, MapP2X = MapP1X, MapP2Y = MapP1Y" +
              kPoleRx};
  }
}

}  // namespace orvex::dbmaint
