#include "export/reading_columns.h"

#include "export/selection/reading_fields.h"

#include "db/db_helpers.h"

#include <stdexcept>

namespace orvex::output {

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(ReadingColumn::Count)> kNames{
    "C1",
    "C2",
    "P1",
    "P2",
    "C1X",
    "C2X",
    "P1X",
    "P2X",
    "C1Y",
    "C2Y",
    "P1Y",
    "P2Y",
    "C1Z",
    "C2Z",
    "P1Z",
    "P2Z",
    "C1Depth",
    "C2Depth",
    "P1Depth",
    "P2Depth",
    "C1electrodeID",
    "C2electrodeID",
    "P1electrodeID",
    "P2electrodeID",
    "MapC1X",
    "MapC2X",
    "MapP1X",
    "MapP2X",
    "MapC1Y",
    "MapC2Y",
    "MapP1Y",
    "MapP2Y",
    "TransmitterCurrent",
    "PrimaryVoltage",
    "ApparentResistivity",
    "ApparentResistivityModel",
    "ApparentResistivityError",
    "TimeWindows",
    "PlotPoint",
    "PlotPointX",
    "PlotPointY",
    "MapPlotPointX",
    "MapPlotPointY",
    "TxLine",
    "TxLineNumber",
    "RxLine",
    "RxLineNumber",
    "Tx2Line",
    "Tx2LineNumber",
    "Rx2Line",
    "Rx2LineNumber",
    "Component",
    "TxDipole",
    "RxDipole",
    "TxFreq",
    "ReadingDateTime",
    "PseudoDepth",
    "NLevel",
    "Dipole",
    "RxOffsetX",
    "RxOffsetY",
    "UNIXTime",
    "RepeatCount",
    "DataType",
    "SurveyType",
    "ReadingSense",
    "NumSamples",
    "SamplesPerSecond",
    "ReadingChannel",
    "Gain",
    "RampWidth",
    "ReadingData",
    "ReadingID",
    "SD",
    "SelfPotential",
    "TelluricAmplitude",
    "RateOfDecay",
    "AreaOfDecay",
    "ContactResistance",
    "Tau",
    "Mx",
    "MxStart",
    "MxEnd",
    "TotalChargeability",
    "MxModel",
    "MxError",
    "DownholeDataType",
    "UseReading",
    "UseRes",
    "UseIP",
    "DataMask",
    "Owner",
};

// One name for each column, in the order of the enumeration.
static_assert(kNames.back() == "Owner" &&
              kNames[static_cast<std::size_t>(ReadingColumn::TransmitterCurrent)] ==
                  "TransmitterCurrent");

}  // namespace

std::string_view column_name(ReadingColumn c) { return kNames[static_cast<std::size_t>(c)]; }

void ReadingColumns::null_in(ReadingColumn c) const {
  throw std::runtime_error(null_field_message(rs_, column_name(c)));
}

int ReadingColumns::position_of(ReadingColumn c) const {
  const std::string_view name = column_name(c);
  if (const int at = db::field_index(rs_, name); at >= 0) return at;
  // Not a field of the recordset: the lookup by name raises its own error.
  (void)rs_.Fields(name);
  throw std::logic_error("no field " + std::string(name));
}

}  // namespace orvex::output
