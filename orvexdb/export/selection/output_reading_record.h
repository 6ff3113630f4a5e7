// One selected reading, or one averaged group of repeat readings, as the 3-D inversion
// writers receive it; the output's own working electrodes; and the line labels that
// travel with a reading into its record.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::output {

// The electrodes' stations and positions and the lines of a reading as the exports' own
// records hold them, under the names of the reading columns.
struct ReadingGeometry {
  double C1 = 0, C2 = 0, P1 = 0, P2 = 0;
  double C1X = 0, C2X = 0, P1X = 0, P2X = 0;
  double C1Y = 0, C2Y = 0, P1Y = 0, P2Y = 0;
  double C1Z = 0, C2Z = 0, P1Z = 0, P2Z = 0;
  double C1Depth = 0, C2Depth = 0, P1Depth = 0, P2Depth = 0;
  double MapC1X = 0, MapC2X = 0, MapP1X = 0, MapP2X = 0;
  double MapC1Y = 0, MapC2Y = 0, MapP1Y = 0, MapP2Y = 0;
  std::string TxLine;
  double TxLineNumber = 0;
  std::string Tx2Line;
  double Tx2LineNumber = 0;
  std::string RxLine;
  double RxLineNumber = 0;
  std::string Rx2Line;
  double Rx2LineNumber = 0;
};

struct OutputReadingRecord : ReadingGeometry {
  int32_t DataType = 0;
  int32_t SurveyType = 0;
  int32_t DownholeDataType = 0;
  std::string ResReadingIDs;
  std::string IPReadingIDs;
  int16_t UseRes = 0, UseIP = 0, UseReading = 0;  // -1 yes, 0 no
  int32_t C1Hole = -1, C2Hole = -1, P1Hole = -1, P2Hole = -1;
  int32_t C1Node = 0, C2Node = 0, P1Node = 0, P2Node = 0;
  int32_t ReadingSense = 0;
  int32_t VpCount = 0;
  double Vp = 0;
  float Current = 0;
  int32_t ResCount = 0;
  double Resistivity = 0;
  // After finalisation: 1 or more when ResError is in ohm-m, 0 when it is a voltage error
  // divided by the current and multiplied by 1000.
  int32_t ResErrorCount = 0;
  double ResError = 0;
  int16_t ResErrorAssigned = 0;
  // Vp / current of each reading whose resistivity went into the record and that holds a
  // voltage: their sum while the rows are read, their mean once finalised (of a downhole
  // reciprocal pair, the smaller ratio). A rejected resistivity never enters it.
  int32_t NormalisedVpCount = 0;
  double NormalisedVp = 0;
  int32_t IPCount = 0;
  double Mx = 0;
  int32_t MxErrorCount = 0;
  double MxError = 0;
  int16_t MxErrorAssigned = 0;
  // -1 when "Only output positive Mx" kept a reading's chargeability of 0 or less out of
  // the record: the end message gives that reason for an IP the record then lacks.
  int16_t IPNotPositive = 0;
};

// One working electrode of the reading being selected.
struct OutputElectrode {
  double station = 0;
  double x = 0, y = 0, z = 0, depth = 0;
  bool operator==(const OutputElectrode&) const = default;
};

// The current output reading's electrodes, kept apart from the import's dipoles so that
// an export never changes what an import holds.
struct WorkingElectrodes {
  OutputElectrode C1, C2, P1, P2;
  bool operator==(const WorkingElectrodes&) const = default;
};

struct LineLabelSet {
  std::string Line;
  std::string Line2;
  double LineNumber = 0;
  double Line2Number = 0;
  int32_t Hole = 0, Hole2 = 0;
};

}  // namespace orvex::output
