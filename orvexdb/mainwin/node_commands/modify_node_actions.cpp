#include "mainwin/node_commands/modify_node_actions.h"

#include "db/survey_database.h"
#include "dbmaint/fixes/line_labels.h"
#include "geometry/pseudosection/pseudodepth.h"

#include "dao/dao.h"
#include "dao/layer_state.h"

#include <string>

namespace orvex::mainwin {

namespace {

void run(const std::string& sql) {
  kestrine::dao::layer_state().current_sql = sql;
  db::survey_database().database.Execute(sql);
}

// "UPDATE [Readings Data Table] SET TxLine ='100N', TxLineNumber = 100.0, c1y = 100.0 ..."
void set_line(const char* line_column, const char* electrode, const std::string& label,
              double number, const std::string& owner) {
  const std::string n = dbmaint::statement_number(number);
  run(std::string("UPDATE [Readings Data Table] SET ") + line_column + " =" +
      dbmaint::sql_text(label) + ", " + line_column + "Number = " + n + ", " + electrode +
      dbmaint::line_number_axis(label) + " = " + n + " WHERE Owner = " + owner);
}

// The fixed electrode of a pole array: its line, line number and station.
void set_fixed_electrode(int16_t Index, const std::string& label, double number, double station,
                         int32_t file_id, const std::string& owner) {
  const bool tx = Index == modify_item::FixedTx || Index == -modify_item::FixedTx;
  const bool first = Index < 0;
  const char* line = tx ? (first ? "TxLine" : "Tx2Line") : (first ? "RxLine" : "Rx2Line");
  const char* electrode = tx ? (first ? "C1" : "C2") : (first ? "P1" : "P2");
  // The array types with a fixed current electrode, or a fixed potential electrode.
  const char* types = tx ? "(SurveyType = 2 or SurveyType = 3 or SurveyType = 5)"
                         : "(SurveyType = 5 or SurveyType = 8)";
  std::string sql =
      std::string("UPDATE [Readings Data Table] SET ") + line + " = " + dbmaint::sql_text(label) +
      ", " + line + "Number = " + dbmaint::statement_number(number) + ", " + electrode + " = " +
      dbmaint::statement_number(station) + " WHERE " + types + " AND Owner = " + owner;
  if (file_id >= 0) sql += " AND SurveyFileID = " + std::to_string(file_id);
  run(sql);
}

// Copies the first line of the selected line to the second, with the coordinate that
// holds the line number.
void copy_line(bool tx, const std::string& selected, const std::string& owner) {
  // Without a selected line no reading is meant.
  if (selected.empty()) return;
  const std::string axis = dbmaint::line_number_axis(selected);
  if (tx)
    run("UPDATE [Readings Data Table] SET Tx2Line = TxLine, Tx2LineNumber = TxLineNumber, c2" +
        axis + " = c1" + axis + " WHERE TxLine =" + dbmaint::sql_text(selected) +
        " AND Owner = " + owner);
  else
    run("UPDATE [Readings Data Table] SET Rx2Line = RxLine, Rx2LineNumber = RxLineNumber, p2" +
        axis + " = p1" + axis + " WHERE RxLine =" + dbmaint::sql_text(selected) +
        " AND Owner = " + owner);
}

}  // namespace

void apply_modify_node_action(int16_t Index, int32_t nown, const std::string& newline,
                              double newlineN, double stn, int32_t dipoleFileNameID,
                              const std::string& tx_line, const std::string& rx_line) {
  using namespace modify_item;
  const std::string owner = std::to_string(nown);
  switch (Index) {
    case TxRxLine:
    case TxLine:
    case Tx2Line:
    case TxTx2Line:
    case RxLine:
    case Rx2Line:
    case RxRx2Line: {
      const bool all = Index == TxRxLine;
      if (all || Index == TxLine || Index == TxTx2Line)
        set_line("TxLine", "c1", newline, newlineN, owner);
      if (all || Index == Tx2Line || Index == TxTx2Line)
        set_line("Tx2Line", "c2", newline, newlineN, owner);
      if (all || Index == RxLine || Index == RxRx2Line)
        set_line("RxLine", "p1", newline, newlineN, owner);
      if (all || Index == Rx2Line || Index == RxRx2Line)
        set_line("Rx2Line", "p2", newline, newlineN, owner);
      return;
    }
    case Shift: {
      const std::string v = dbmaint::statement_number(newlineN);
      run("UPDATE [Readings Data Table] SET c1 = c1 + " + v + ",c2 = c2 + " + v + ",p1 = p1 + " +
          v + ",p2 = p2 + " + v + " WHERE Owner = " + owner);
      return;
    }
    case Elevations: {
      // Only undefined elevations take the value: surveyed ones are kept.
      const std::string v = dbmaint::statement_number(newlineN);
      for (const char* column : {"c1z", "c2z", "p1z", "p2z"})
        run(std::string("UPDATE [Readings Data Table] SET ") + column + " = " + v + " WHERE (" +
            column + " < -1e30 OR " + column + " IS NULL) AND Owner = " + owner);
      return;
    }
    case FixedTx:
    case -FixedTx:
    case FixedRx:
    case -FixedRx:
      set_fixed_electrode(Index, newline, newlineN, stn, dipoleFileNameID, owner);
      return;
    // Missing-value markers of current and voltage are never scaled into real-looking
    // values.
    case CurrentAToMa:
      run("UPDATE [Readings Data Table] SET TransmitterCurrent = TransmitterCurrent*1000 WHERE "
          "TransmitterCurrent<100 AND TransmitterCurrent > 0 AND Owner = " +
          owner);
      return;
    case CurrentUaToMa:
      run("UPDATE [Readings Data Table] SET TransmitterCurrent = TransmitterCurrent/1000 WHERE "
          "TransmitterCurrent>1000 AND TransmitterCurrent > 0 AND Owner = " +
          owner);
      return;
    case CurrentVoltageToMilli:
      run("UPDATE [Readings Data Table] SET TransmitterCurrent = "
          "TransmitterCurrent*1000,PrimaryVoltage=PrimaryVoltage*1000 WHERE TransmitterCurrent<100 "
          "AND TransmitterCurrent > 0 AND PrimaryVoltage > -9990 AND Owner = " +
          owner);
      return;
    case CopyTxLine:
      copy_line(true, tx_line, owner);
      return;
    case CopyRxLine:
      copy_line(false, rx_line, owner);
      return;
    case CopyBothLines:
      copy_line(true, tx_line, owner);
      copy_line(false, rx_line, owner);
      return;
    case DipoleSpacing:
      run("UPDATE [Readings Data Table] SET Dipole = " + dbmaint::statement_number(newlineN) +
          " WHERE Owner = " + owner);
      // n-levels and pseudodepths follow the new spacing.
      geometry::recalc_pseudodepth(db::survey_database(), "Owner = " + owner);
      return;
    default:
      return;
  }
}

}  // namespace orvex::mainwin
