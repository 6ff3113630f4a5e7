#include "dbmaint/upgrade/readings_upgrade_columns.h"

#include "db/db_helpers.h"
#include "dbmaint/upgrade/upgrade_steps.h"
#include "dbmaint/upgrade/window_relinking.h"

#include <string_view>
#include <variant>
#include <vector>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::JetType;

constexpr std::string_view kReadings = "Readings Data Table";

// A column added by ALTER TABLE and set to a default in every row.
struct AlteredColumn {
  std::string_view column;
  std::string_view type;
  std::string_view fill;
};

using ReadingsStep = std::variant<ColumnStep, AlteredColumn>;

std::vector<NewColumn> of_type(JetType type, std::initializer_list<std::string_view> names,
                               int size = 0) {
  std::vector<NewColumn> columns;
  for (std::string_view n : names) columns.push_back({n, type, size});
  return columns;
}

// Steps up to and including the one that adds Tx2Line.
std::vector<ReadingsStep> steps_to_tx2line() {
  std::vector<NewColumn> instrument = of_type(JetType::Text, {"RxModel", "RxSerialNumber"}, 32);
  for (const NewColumn& c : of_type(JetType::Text, {"JobNumber", "Operator"}, 64))
    instrument.push_back(c);
  instrument.push_back({"Units", JetType::Text, 16});
  for (const NewColumn& c : of_type(JetType::Single, {"ContactResistance", "MxStart", "MxEnd"}))
    instrument.push_back(c);
  std::vector<NewColumn> tem = of_type(JetType::Long, {"TxID", "RxID"});
  for (const NewColumn& c :
       of_type(JetType::Single,
               {"TxStationOffsetX", "TxStationOffsetY", "TxStationOffsetZ", "TxLoopPitch",
                "TxLoopRoll", "TxLoopElevation", "RxOffsetX", "RxOffsetY", "RxOffsetZ"}))
    tem.push_back(c);
  return {
      ColumnStep{"RxModel",
                 instrument,
                 {"UPDATE [Readings Data Table] SET RxModel = 'NA', RxSerialNumber='NA', "
                  "JobNumber='NA',Operator='NA', Units='Meters', ContactResistance=-99999, "
                  "MxStart=490, MxEnd=1540"}},
      AlteredColumn{"DataType", "LONG", "1"},
      ColumnStep{"TimeWindows",
                 {{"TimeWindows", JetType::Long}},
                 {"UPDATE [Readings Data Table] SET TimeWindows = -1;",
                  "UPDATE [Readings Data Table] SET TimeWindows = 0 WHERE SamplesPerSecond>0;"},
                 relink_window_sets},
      AlteredColumn{"DetrendMethod", "LONG", "-1"},
      AlteredColumn{"TelluricMethod", "LONG", "-1"},
      AlteredColumn{"Tau", "SINGLE", "0"},
      AlteredColumn{"TauMultiplier", "SINGLE", "1"},
      AlteredColumn{"TauOffset", "SINGLE", "0"},
      ColumnStep{"DecayEdited",
                 {{"DecayEdited", JetType::Boolean}},
                 {"UPDATE [Readings Data Table] SET DecayEdited = No;"}},
      AlteredColumn{"AreaOfDecay", "SINGLE", "0"},
      ColumnStep{"C1Depth",
                 of_type(JetType::Double, {"C1Depth", "C2Depth", "P1Depth", "P2Depth"}),
                 {"UPDATE [Readings Data Table] SET C1Depth = 0, C2Depth = 0, P1Depth = 0, "
                  "P2Depth = 0"}},
      ColumnStep{"TxStationOffsetX",
                 tem,
                 {"UPDATE [Readings Data Table] SET TxID = 1, RxID = 1, TxStationOffsetX = 0, "
                  "TxStationOffsetY = 0, TxStationOffsetZ = 0",
                  "UPDATE [Readings Data Table] SET TxLoopPitch = 0, TxLoopRoll = 0, "
                  "TxLoopElevation = 0, RxOffsetX = 0, RxOffsetY = 0, RxOffsetZ = 0"}},
      ColumnStep{"Component",
                 {{"Component", JetType::Text, 16}},
                 {"UPDATE [Readings Data Table] SET Component = 'Z';"}},
      ColumnStep{
          "Merged", {{"Merged", JetType::Long}}, {"UPDATE [Readings Data Table] SET Merged = 0;"}},
      AlteredColumn{"TxFreq", "SINGLE", "0"},
      ColumnStep{"DownholeDataType",
                 {{"DownholeDataType", JetType::Long}},
                 {"UPDATE [Readings Data Table] SET DownholeDataType = 0"}},
      ColumnStep{"C1electrodeID",
                 of_type(JetType::Long,
                         {"C1electrodeID", "C2electrodeID", "P1electrodeID", "P2electrodeID"}),
                 {"UPDATE [Readings Data Table] SET C1electrodeID = 0, C2electrodeID = 0, "
                  "P1electrodeID = 0, P2electrodeID = 0"}},
      ColumnStep{"Tx2Line",
                 {{"Tx2Line", JetType::Text, 32}, {"Tx2LineNumber", JetType::Double}},
                 {"UPDATE [Readings Data Table] SET Tx2Line = TxLine,Tx2LineNumber = "
                  "TxLineNumber"}},
  };
}

const ColumnStep kRx2LineStep{
    "Rx2Line",
    {{"Rx2Line", JetType::Text, 32}, {"Rx2LineNumber", JetType::Double}},
    {"UPDATE [Readings Data Table] SET Rx2Line = RxLine,Rx2LineNumber = RxLineNumber"}};

std::vector<ReadingsStep> steps_after_repairs() {
  return {
      ColumnStep{"DataMask",
                 {{"DataMask", JetType::Long}},
                 {"UPDATE [Readings Data Table] SET DataMask = 0"}},
      AlteredColumn{"UNIXTime", "DOUBLE", "0"},
      AlteredColumn{"TxFourierCoefficientReal", "SINGLE", "0"},
      AlteredColumn{"TxFourierCoefficientImag", "SINGLE", "0"},
      AlteredColumn{"TxLoopAzimuth", "SINGLE", "0"},
      AlteredColumn{"RxElevation", "SINGLE", "0"},
      AlteredColumn{"RxPitch", "SINGLE", "0"},
      AlteredColumn{"RxRoll", "SINGLE", "0"},
      AlteredColumn{"RxAzimuth", "SINGLE", "0"},
      ColumnStep{"GeometricFactor", {{"GeometricFactor", JetType::Double}}, {}},
  };
}

bool run_step(kestrine::dao::Database& db, const ReadingsStep& step) {
  if (const auto* columns = std::get_if<ColumnStep>(&step))
    return run_column_step(db, kReadings, *columns);
  const auto& altered = std::get<AlteredColumn>(step);
  return run_altered_column_step(db, kReadings, altered.column, altered.type, altered.fill);
}

// Second line columns left empty, and electrode IDs left Null, by older programs.
void run_repairs(kestrine::dao::Database& db, bool tx2line_added) {
  // Pole-dipole and pole-pole readings of files that kept the C2 line in RC2Y take it
  // from there once, when the second line columns come in; at later upgrades the
  // columns are the user's and are left alone.
  if (tx2line_added && !column_missing(db, kReadings, "RC2Y"))
    db::execute_kept(db,
                     "UPDATE [Readings Data Table] SET Tx2Line = TxLine, Tx2LineNumber = RC2Y "
                     "WHERE (SurveyType = 2 OR SurveyType = 5) AND RC2Y<>-99999");
  db::execute_kept(db,
                   "UPDATE [Readings Data Table] SET Tx2Line = TxLine,Tx2LineNumber = "
                   "TxLineNumber, C2Y=C1Y WHERE Tx2Line=''");
  db::execute_kept(db,
                   "UPDATE [Readings Data Table] SET Rx2Line = RxLine,Rx2LineNumber = "
                   "RxLineNumber, P2Y=P1Y WHERE Rx2Line=''");
  // Each ID on its own: a Null C1 ID must not cost a valid P2 drillhole link.
  for (std::string_view sql :
       {"UPDATE [Readings Data Table] SET C1ElectrodeID=0 WHERE IsNull(C1ElectrodeID)",
        "UPDATE [Readings Data Table] SET C2ElectrodeID=0 WHERE IsNull(C2ElectrodeID)",
        "UPDATE [Readings Data Table] SET P1ElectrodeID=0 WHERE IsNull(P1ElectrodeID)",
        "UPDATE [Readings Data Table] SET P2ElectrodeID=0 WHERE IsNull(P2ElectrodeID)"})
    db::execute_kept(db, sql);
}

// Whether a row matches what the second line and electrode ID repairs below look for. Each
// repair is a pass over every reading; a current file has none to repair, and where no row
// matches any of them, none changes a row, so one pass tells. A file the question fails
// on (a column missing) is repaired step by step, each step failing as it fails.
bool rows_to_repair(kestrine::dao::Database& db) {
  try {
    auto rs = db.OpenRecordset(
        "SELECT TOP 1 ReadingID FROM [Readings Data Table] WHERE IsNull(Tx2Line) OR "
        "IsNull(Tx2LineNumber) OR IsNull(Rx2Line) OR IsNull(Rx2LineNumber) OR Tx2Line='' OR "
        "Rx2Line='' OR IsNull(C1ElectrodeID) OR IsNull(C2ElectrodeID) OR IsNull(P1ElectrodeID) OR "
        "IsNull(P2ElectrodeID)",
        kestrine::dao::RecordsetType::Snapshot);
    return !rs.IsEOF();
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

void upgrade_readings_columns(kestrine::dao::Database& db) {
  bool tx2line_added = false;
  for (const ReadingsStep& step : steps_to_tx2line()) {
    const bool ran = run_step(db, step);
    if (const auto* columns = std::get_if<ColumnStep>(&step);
        columns && columns->trigger == "Tx2Line")
      tx2line_added = ran;
  }
  if (tx2line_added || column_missing(db, kReadings, kRx2LineStep.trigger) || rows_to_repair(db)) {
    db::execute_kept(db,
                     "UPDATE [Readings Data Table] SET Tx2Line = TxLine,Tx2LineNumber = "
                     "TxLineNumber WHERE  IsNull(Tx2Line) OR  IsNull(Tx2LineNumber)");
    run_column_step(db, kReadings, kRx2LineStep);
    db::execute_kept(db,
                     "UPDATE [Readings Data Table] SET Rx2Line = RxLine,Rx2LineNumber = "
                     "RxLineNumber WHERE  IsNull(Rx2Line) OR  IsNull(Rx2LineNumber)");
    run_repairs(db, tx2line_added);
  }
  for (const ReadingsStep& step : steps_after_repairs()) run_step(db, step);
}

}  // namespace orvex::dbmaint
