#include "db/schema/inversion_tables.h"

namespace orvex::db {
namespace {

// The LONGBINARY columns hold blocks of 32-bit floats whose layouts the inversion
// readers and writers share: layers of eight values, waveform pairs, channels of three.
constexpr ColumnDefinition kInversionControl[] = {
    {"ID", "LONG"},         {"Name", "TEXT(255)"},       {"ModelID", "LONG"},
    {"Iterations", "LONG"}, {"Smoothness", "Single"},    {"NumberTx", "LONG"},
    {"NumberRx", "LONG"},   {"NumberTxRxPairs", "LONG"}, {"TxRxPairs", "TEXT(255)"}};
constexpr ColumnDefinition kInitialModels[] = {
    {"ID", "LONG"}, {"Name", "TEXT(255)"}, {"NumLayers", "LONG"}, {"LayerDefs", "LONGBINARY"}};
constexpr ColumnDefinition kTransmitters[] = {{"ID", "Long"},
                                              {"NumWaveform", "Long"},
                                              {"Waveform", "LONGBINARY"},
                                              {"TxFrequency", "Single"},
                                              {"TxLoopType", "Long"},
                                              {"TxOrientation", "Long"},
                                              {"TxStationOffsetX", "Single"},
                                              {"TxStationOffsetY", "Single"},
                                              {"TxStationOffsetZ", "Single"},
                                              {"TxLoopPitch", "Single"},
                                              {"TxLoopRoll", "Single"},
                                              {"TxLoopSizeX", "Single"},
                                              {"TxLoopSizeY", "Single"},
                                              {"TxTurns", "Long"}};
constexpr ColumnDefinition kReceivers[] = {{"ID", "Long"},
                                           {"RxDomain", "Long"},
                                           {"RxType", "Long"},
                                           {"RxOrientation", "Long"},
                                           {"RxArea", "Single"},
                                           {"RxOffsetX", "Single"},
                                           {"RxOffsetY", "Single"},
                                           {"RxOffsetZ", "Single"},
                                           {"ErrorFloor", "Single"},
                                           {"NumChannels", "Long"},
                                           {"Channels", "LONGBINARY"}};
constexpr ColumnDefinition kStationInversions[] = {{"ID", "COUNTER"},
                                                   {"Line", "Text(32)"},
                                                   {"Station", "DOUBLE"},
                                                   {"East", "DOUBLE"},
                                                   {"North", "DOUBLE"},
                                                   {"HeliZ", "DOUBLE"},
                                                   {"DTM", "DOUBLE"},
                                                   {"ControlID", "LONG"},
                                                   {"InitialModelID", "LONG"},
                                                   {"NumComponents", "Long"},
                                                   {"TxStationConfig", "LONGBINARY"},
                                                   {"RxStationConfig", "LONGBINARY"},
                                                   {"NumIterations", "LONG"},
                                                   {"Misfit", "Single"},
                                                   {"TotalTime", "Single"},
                                                   {"IterationDefs", "LONGBINARY"},
                                                   {"NumLayers", "LONG"},
                                                   {"LayerDefs", "LONGBINARY"},
                                                   {"MaxChannels", "Long"},
                                                   {"NumChannels", "LONGBINARY"},
                                                   {"Channels", "LONGBINARY"}};
constexpr ColumnDefinition kProcessControl[] = {
    {"ID", "COUNTER"},        {"Line", "Text(32)"},         {"Station", "DOUBLE"},
    {"TimeOffset", "DOUBLE"}, {"AmplitudeScale", "DOUBLE"}, {"RejectMisfitIncrease", "LONG"},
    {"ControlID", "LONG"},    {"InitialModelID", "LONG"}};

const TableDefinition kInversionTables[] = {
    {"Inversion Control", 0, kInversionControl, ""},
    {"Initial Inversion Models", 1, kInitialModels, ""},
    {"EM Transmitters", 2, kTransmitters, ""},
    {"EM Receivers", 3, kReceivers, ""},
    {"Station Inversions", 4, kStationInversions,
     "CREATE UNIQUE INDEX [Station Inversions Index] ON "
     "[Station Inversions](ID,ControlID,InitialModelID) WITH PRIMARY"},
    {"Process Control Table", 5, kProcessControl,
     "CREATE UNIQUE INDEX [Process Control Table Index] ON [Process Control Table](ID,Line,"
     "Station) WITH PRIMARY"},
};

}  // namespace

std::span<const TableDefinition> inversion_tables() { return kInversionTables; }

}  // namespace orvex::db
