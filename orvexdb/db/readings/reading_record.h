// One reading as it travels through the program: the image of a [Readings Data Table]
// row plus values without a column that readers, the display and the exports keep.
// ReadingValues is the reading without the texts of its file's header and of its audit,
// which the display keeps for every reading of a node; ReadingWithTexts adds those texts.
#pragma once

#include "db/readings/decay_matrix.h"

#include <cstdint>
#include <string>

namespace orvex::db {

// The electrode ID of an electrode that stands where its file placed it (its own x, y
// and z, as down a hole) rather than at a station of its line: the location upkeep keeps
// its position.
inline constexpr double kElectrodePlacedByFile = -1;

struct ReadingValues {
  int32_t DataType = 0;    // a DataType code (survey_types.h) as the row holds it
  int32_t SurveyType = 0;  // a SurveyType code as the row holds it; 0 until a reader sets it
  int32_t DownholeDataType = 0;
  double ReadingDateTime = 0;
  int16_t UseRes = 0;
  int16_t UseIP = 0;
  int16_t UseReading = 0;
  int32_t DataMask = 0;
  int32_t ReadingChannel = 0;
  std::string Component;
  double C1 = 0, C2 = 0, P1 = 0, P2 = 0;
  double C1X = 0, C2X = 0, P1X = 0, P2X = 0;
  double C1Y = 0, C2Y = 0, P1Y = 0, P2Y = 0;
  double C1Z = 0, C2Z = 0, P1Z = 0, P2Z = 0;
  // Held as floats, stored in integer columns (see electrode_id_column_value): above 0 a
  // drillhole electrode, kElectrodePlacedByFile one its file placed.
  double C1electrodeID = 0, C2electrodeID = 0, P1electrodeID = 0, P2electrodeID = 0;
  double C1Depth = 0, C2Depth = 0, P1Depth = 0, P2Depth = 0;
  double MapC1X = 0, MapC2X = 0, MapP1X = 0, MapP2X = 0;
  double MapC1Y = 0, MapC2Y = 0, MapP1Y = 0, MapP2Y = 0;
  double PlotPoint = 0;
  double NLevel = 0;
  double PseudoDepth = 0;
  double PlotPointX = 0, PlotPointY = 0;
  double MapPlotPointX = 0, MapPlotPointY = 0;
  double MapPlotPointZ = 0;
  std::string TxLine;
  double TxLineNumber = 0;
  std::string Tx2Line;
  double Tx2LineNumber = 0;
  std::string RxLine;
  double RxLineNumber = 0;
  std::string Rx2Line;
  double Rx2LineNumber = 0;
  int32_t ReadingSense = 0;
  float Gain = 0;
  float SamplesPerSecond = 0;
  float RampWidth = 0;
  int32_t Merged = 0;
  float Dipole = 0;  // of a TEM reading: the receiver area (column RxArea)
  float TxDipole = 0;
  float RxDipole = 0;
  double SelfPotential = 0;
  int32_t SumCount = 0;
  double PrimaryVoltage = 0;
  int32_t CurrentCount = 0;
  float TransmitterCurrent = 0;
  double GeometricFactor = 0;
  int32_t ResistivityCount = 0;
  double ApparentResistivity = 0;
  double ApparentResistivityError = 0;
  int32_t ResistivityModelCount = 0;
  double ModelVoltage = 0;
  double ApparentResistivityModel = 0;
  double ResistivityMisfit = 0;
  double ResistivityResidual = 0;
  int32_t MxCount = 0;
  float MxStart = 0;
  float MxEnd = 0;
  double Mx = 0;
  int32_t MxErrorCount = 0;
  double MxError = 0;
  int32_t MxModelCount = 0;
  double MxModel = 0;
  double MxMisfit = 0;
  double MxResidual = 0;
  double TotalChargeability = 0;
  double SD = 0;
  int32_t DetrendMethod = 0;
  int32_t TelluricMethod = 0;
  float Tau = 0, TauMultiplier = 0, TauOffset = 0;
  double TelluricAmplitude = 0, RateOfDecay = 0, AreaOfDecay = 0;
  int32_t EMC_apply = 0, EMC_nwind = 0;
  float EMC_dt = 0, EMC_ha = 0, EMC_hb = 0, EMC_hc = 0;
  float OnTime = 0;
  int32_t TimeWindows = 0;
  std::string TimeWindowsName;
  int32_t RepeatCount = 0;
  int32_t NumSamples = 0;
  int16_t RecordEdited = 0;
  int16_t DecayEdited = 0;
  DecayMatrix ReadingData;
  int32_t ContactResistanceCount = 0;
  double ContactResistance = 0;
  int32_t ReadingID = 0;
  int32_t SurveyFileID = 0;
  float TxXSide = 0, TxYSide = 0, TxXCentre = 0, TxYCentre = 0;
  int32_t TxTurns = 0;
  float TxFreq = 0, TxDelay = 0;
  int32_t TxID = 0, RxID = 0;
  float TxStationOffsetX = 0, TxStationOffsetY = 0, TxStationOffsetZ = 0;
  float TxLoopPitch = 0, TxLoopRoll = 0, TxLoopAzimuth = 0, TxLoopElevation = 0;
  float RxOffsetX = 0, RxOffsetY = 0, RxOffsetZ = 0;
  float RxElevation = 0, RxPitch = 0, RxRoll = 0, RxAzimuth = 0;
  float CSEMFrequency = 0;
  double UNIXTime = 0;
  float TxFourierCoefficientReal = 0, TxFourierCoefficientImag = 0;
  // Indexed [component 1..4 - 1][part 1..2 - 1]: ETotal, Ex, Ey, Ez; real, imaginary.
  double CSEMComponentValues[4][2] = {};
  int32_t Rdng = 0;
  int32_t Adc = 0;
  int32_t Nadc = 0;
  // When the reading was examined and edited last (day numbers; 0 when never), carried
  // along when a reading is copied into another database.
  double DateExamined = 0;
  double DateEdited = 0;

  // Puts the measured values back to unset before a reader fills the record: the
  // measured values -9999, TransmitterCurrent -99999, UNIXTime -1, the Fourier
  // coefficients 1, and values 4 to 6 of decay windows 1 to n -1e32 (the decay grows to
  // n windows when it holds fewer). Other fields keep their values.
  void reset_measured_values(int32_t n);
};

struct ReadingWithTexts : ReadingValues {
  std::string DataTypeName;
  std::string ArrayTypeName;
  std::string Comments;
  std::string RxModel, RxSerialNumber, JobNumber, Operator, Units;
  std::string DateTimeText;
  std::string ProjectText;
  // Who examined and edited the reading last (an empty name when never).
  std::string ExaminedBy;
  std::string EditedBy;
};

}  // namespace orvex::db
