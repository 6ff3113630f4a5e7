#include "dbmaint/fixes/unit_conversion_fix.h"

#include "dbmaint/fixes/line_labels.h"

namespace orvex::dbmaint {

std::string unit_conversion_statement(int32_t Index, double multiplier, const std::string& sel) {
  const std::string set = "UPDATE [Readings Data Table] SET ";
  switch (Index) {
    case 0:
      return set +
             "TransmitterCurrent = TransmitterCurrent*1000 WHERE TransmitterCurrent<100 AND "
             "TransmitterCurrent > 0 AND " +
             sel;
    case 1:
      return set +
             "TransmitterCurrent = TransmitterCurrent/1000 WHERE TransmitterCurrent>1000 "
             "AND TransmitterCurrent > 0 AND " +
             sel;
    case 2:
      return set +
             "TransmitterCurrent = TransmitterCurrent*1000,PrimaryVoltage=PrimaryVoltage*1000 "
             "WHERE TransmitterCurrent<100 AND TransmitterCurrent > 0 AND PrimaryVoltage > "
             "-9990 AND " +
             sel;
    case kUnitConversionZongeSem:
      return set + "SD = SD/SQR(RepeatCount) WHERE RepeatCount > 0 AND SD > 0 AND " + sel;
    case 4:
      return set + "PrimaryVoltage = PrimaryVoltage*1000 WHERE PrimaryVoltage > -9990 AND " + sel;
    case 5:
      return set + "PrimaryVoltage = PrimaryVoltage/1000 WHERE PrimaryVoltage > -9990 AND " + sel;
    default:
      return set + "PrimaryVoltage = PrimaryVoltage*" + statement_number(multiplier) +
             " WHERE PrimaryVoltage > -9990 AND " + sel;
  }
}

}  // namespace orvex::dbmaint
