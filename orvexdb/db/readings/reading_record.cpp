#include "db/readings/reading_record.h"

#include "db/null_values.h"

namespace orvex::db {

void ReadingValues::reset_measured_values(int32_t n) {
  TotalChargeability = kNullData;
  Mx = kNullData;
  ApparentResistivity = kNullData;
  SelfPotential = kNullData;
  PrimaryVoltage = kNullData;
  TransmitterCurrent = static_cast<float>(kNullValue);
  SD = kNullData;
  // The readers fill the decay after this; windows they leave must read as unset.
  if (n > ReadingData.windows()) ReadingData.resize(n);
  for (int32_t w = 1; w <= n; ++w)
    for (int v = 4; v <= 6; ++v) ReadingData.at(v, w) = static_cast<float>(kNullCoord);
  TxFourierCoefficientReal = 1.0f;
  TxFourierCoefficientImag = 1.0f;
  UNIXTime = -1.0;
}

}  // namespace orvex::db
