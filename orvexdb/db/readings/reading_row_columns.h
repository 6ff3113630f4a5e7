// The columns of [Readings Data Table] that are read into and written from a reading
// record as they stand, grouped by field type, with the record field each one fills: the
// one place of the column-to-field mapping. What a Null gives is the reader's own choice
// (the row copy, the display load and the level load differ), so `read_columns` takes the
// reader. Columns with rules of their own (types, lines, dipoles, plot point, decay,
// comments) are not listed here.
#pragma once

#include "db/readings/reading_record.h"

#include <cstdint>
#include <string>

namespace orvex::db::reading_columns {

template <class T, class Record = ReadingValues>
struct FieldColumn {
  const char* column;
  T Record::*field;
};

using R = ReadingValues;

inline constexpr FieldColumn<int16_t> kFlags[] = {
    {"UseReading", &R::UseReading}, {"UseRes", &R::UseRes}, {"UseIP", &R::UseIP}};

// Electrode positions and depths (the row copy reads a Null of these and the two lists
// below as -1e32, of the numbers after them as -99999).
inline constexpr FieldColumn<double> kElectrodeCoordinates[] = {
    {"C1X", &R::C1X}, {"C1Y", &R::C1Y}, {"C1Z", &R::C1Z}, {"C1Depth", &R::C1Depth},
    {"C2X", &R::C2X}, {"C2Y", &R::C2Y}, {"C2Z", &R::C2Z}, {"C2Depth", &R::C2Depth},
    {"P1X", &R::P1X}, {"P1Y", &R::P1Y}, {"P1Z", &R::P1Z}, {"P1Depth", &R::P1Depth},
    {"P2X", &R::P2X}, {"P2Y", &R::P2Y}, {"P2Z", &R::P2Z}, {"P2Depth", &R::P2Depth}};
// The electrodes in map coordinates.
inline constexpr FieldColumn<double> kMapCoordinates[] = {
    {"MapC1X", &R::MapC1X}, {"MapC1Y", &R::MapC1Y}, {"MapC2X", &R::MapC2X}, {"MapC2Y", &R::MapC2Y},
    {"MapP1X", &R::MapP1X}, {"MapP1Y", &R::MapP1Y}, {"MapP2X", &R::MapP2X}, {"MapP2Y", &R::MapP2Y}};
// The plot position, in map and in local coordinates.
inline constexpr FieldColumn<double> kPlotPointCoordinates[] = {
    {"MapPlotPointX", &R::MapPlotPointX},
    {"MapPlotPointY", &R::MapPlotPointY},
    {"PlotPointX", &R::PlotPointX},
    {"PlotPointY", &R::PlotPointY}};

// Stations along the lines and measured or derived values.
inline constexpr FieldColumn<double> kStations[] = {
    {"C1", &R::C1}, {"C2", &R::C2}, {"P1", &R::P1}, {"P2", &R::P2}};
inline constexpr FieldColumn<double> kValues[] = {
    {"SelfPotential", &R::SelfPotential},
    {"TelluricAmplitude", &R::TelluricAmplitude},
    {"RateOfDecay", &R::RateOfDecay},
    {"AreaOfDecay", &R::AreaOfDecay},
    {"SD", &R::SD},
    {"ContactResistance", &R::ContactResistance},
    {"PrimaryVoltage", &R::PrimaryVoltage},
    {"ApparentResistivity", &R::ApparentResistivity},
    {"ApparentResistivityError", &R::ApparentResistivityError},
    {"ApparentResistivityModel", &R::ApparentResistivityModel},
    {"TotalChargeability", &R::TotalChargeability},
    {"Mx", &R::Mx},
    {"MxError", &R::MxError},
    {"MxModel", &R::MxModel},
    {"UNIXTime", &R::UNIXTime}};
inline constexpr FieldColumn<float> kSingles[] = {{"Gain", &R::Gain},
                                                  {"TransmitterCurrent", &R::TransmitterCurrent},
                                                  {"Tau", &R::Tau},
                                                  {"TauMultiplier", &R::TauMultiplier},
                                                  {"TauOffset", &R::TauOffset},
                                                  {"SamplesPerSecond", &R::SamplesPerSecond},
                                                  {"EMC_dt", &R::EMC_dt},
                                                  {"EMC_ha", &R::EMC_ha},
                                                  {"EMC_hb", &R::EMC_hb},
                                                  {"EMC_hc", &R::EMC_hc},
                                                  {"MxStart", &R::MxStart},
                                                  {"MxEnd", &R::MxEnd}};
// The transmitter's and receiver's attitude of CSEM readings.
inline constexpr FieldColumn<float> kCsemSingles[] = {
    {"TxFourierCoefficientReal", &R::TxFourierCoefficientReal},
    {"TxFourierCoefficientImag", &R::TxFourierCoefficientImag},
    {"TxLoopPitch", &R::TxLoopPitch},
    {"TxLoopRoll", &R::TxLoopRoll},
    {"TxLoopAzimuth", &R::TxLoopAzimuth},
    {"TxLoopElevation", &R::TxLoopElevation},
    {"RxElevation", &R::RxElevation},
    {"RxPitch", &R::RxPitch},
    {"RxRoll", &R::RxRoll},
    {"RxAzimuth", &R::RxAzimuth}};
inline constexpr FieldColumn<int32_t> kIntegers[] = {{"ReadingChannel", &R::ReadingChannel},
                                                     {"Merged", &R::Merged},
                                                     {"RepeatCount", &R::RepeatCount},
                                                     {"NumSamples", &R::NumSamples},
                                                     {"EMC_nwind", &R::EMC_nwind}};
// Texts of the whole record (the header's and the audit's are not in ReadingValues).
inline constexpr FieldColumn<std::string, ReadingWithTexts> kTexts[] = {
    {"Component", &ReadingWithTexts::Component},
    {"TxLine", &ReadingWithTexts::TxLine},
    {"RxLine", &ReadingWithTexts::RxLine},
    {"RxModel", &ReadingWithTexts::RxModel},
    {"RxSerialNumber", &ReadingWithTexts::RxSerialNumber},
    {"JobNumber", &ReadingWithTexts::JobNumber},
    {"Operator", &ReadingWithTexts::Operator},
    {"Units", &ReadingWithTexts::Units},
    {"ExaminedBy", &ReadingWithTexts::ExaminedBy},
    {"EditedBy", &ReadingWithTexts::EditedBy}};
// Day numbers; 0 stands for Null.
inline constexpr FieldColumn<double> kDates[] = {{"ReadingDateTime", &R::ReadingDateTime},
                                                 {"DateExamined", &R::DateExamined},
                                                 {"DateEdited", &R::DateEdited}};

// The loop and station-offset values of TEM readings (the receiver area is RxArea, kept
// in the record's Dipole).
inline constexpr FieldColumn<float> kTemSingles[] = {{"TxXSide", &R::TxXSide},
                                                     {"TxYSide", &R::TxYSide},
                                                     {"TxXCentre", &R::TxXCentre},
                                                     {"TxYCentre", &R::TxYCentre},
                                                     {"TxFreq", &R::TxFreq},
                                                     {"TxDelay", &R::TxDelay},
                                                     {"RampWidth", &R::RampWidth},
                                                     {"TxStationOffsetX", &R::TxStationOffsetX},
                                                     {"TxStationOffsetY", &R::TxStationOffsetY},
                                                     {"TxStationOffsetZ", &R::TxStationOffsetZ}};
inline constexpr FieldColumn<int32_t> kTemIntegers[] = {
    {"TxTurns", &R::TxTurns}, {"TxID", &R::TxID}, {"RxID", &R::RxID}};

// Receiver offsets: a TEM reading's own; derived for other readings where the electrode
// coordinates allow.
inline constexpr FieldColumn<float> kRxOffsets[] = {
    {"RxOffsetX", &R::RxOffsetX}, {"RxOffsetY", &R::RxOffsetY}, {"RxOffsetZ", &R::RxOffsetZ}};

// Electrode identifiers, held as doubles in the record.
inline constexpr FieldColumn<double> kElectrodeIds[] = {{"C1electrodeID", &R::C1electrodeID},
                                                        {"C2electrodeID", &R::C2electrodeID},
                                                        {"P1electrodeID", &R::P1electrodeID},
                                                        {"P2electrodeID", &R::P2electrodeID}};

// Fills each field of a list above (or a span of one) with `read(column)`, which gives
// the column's value or the reader's own value for a Null.
template <class Record, class Columns, class Read>
void read_columns(Record& r, const Columns& columns, Read&& read) {
  for (const auto& c : columns) r.*c.field = read(c.column);
}

}  // namespace orvex::db::reading_columns
