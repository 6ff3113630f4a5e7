#include "thresholds/saved_flag_sets.h"

#include "text/text_basics.h"
#include "thresholds/flag_set_blob.h"

#include "commands/edit_field_table.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "display/readings/display_load.h"
#include "util/dates/date_text.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <exception>
#include <vector>

namespace orvex::thresholds {

namespace dao = kestrine::dao;
using dao::Database;
using dao::Recordset;
using dao::RecordsetType;
using dao::Value;
using kestrine::prompt::ask_yes_no;
using kestrine::prompt::message_box;

namespace {

constexpr const char* kChooserCaption = "Select the saved flags that are to be restored";
constexpr const char* kNotLocated =
    "There was a problem locating that set of saved flags. Check the name and try again.";

struct SetEntry {
  int32_t id = 0;
  std::string name;
};

// A set name as the chooser's list shows it: the list joins names with "&" and marks
// the preselected one with a leading "*", so those characters of names saved before
// they were refused are shown otherwise, keeping every position in step.
std::string list_text(std::string name) {
  for (char& c : name)
    if (c == '&') c = '+';
  while (!name.empty() && name.front() == '*') name.erase(0, 1);
  return name;
}

// The position chosen in the "Edit Data" dialog (from 0), -1 when it was not left
// with "Done".
int32_t choose_set(const std::vector<SetEntry>& listed) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_dialog_title = kChooserCaption;
  t.edit_field_count = 1;
  t.edit_field_type[0] = 2;
  t.edit_field_value[0] = 0;
  std::string items = "*";
  for (const SetEntry& e : listed) items += list_text(e.name) + "&";
  t.edit_field_text[0] = items;
  t.edit_field_label[0] = "Saved Flags";
  t.edit_field_info[0].clear();
  t.edit_field_min[0] = t.edit_field_max[0] = -99999;
  t.edit_field_allow_blank[0] = 0;
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  // Closing the dialog any way but "Done" leaves this as it is.
  u.dialog_cancelled = -1;
  commands::show_edit_data_dialog();
  if (u.dialog_cancelled != 0) return -1;
  return static_cast<int32_t>(t.edit_field_value[0]);
}

class FlagSetCommand {
 public:
  explicit FlagSetCommand(int16_t mode) : mode_(mode), db_(db::survey_database().database) {}

  void run() {
    stage_ = 1;
    {
      Recordset count =
          db_.OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]", RecordsetType::Snapshot);
      readings_ = count.Fields(0).value().as_long();
    }
    if (readings_ == 0) return;
    if (mode_ <= 0)
      save();
    else if (mode_ == flag_set_mode::RestoreChosen || mode_ == flag_set_mode::RestorePreThreshold)
      restore();
  }

  int32_t stage() const { return stage_; }

 private:
  void save() {
    std::string name(kPreThresholdSet);
    if (mode_ == flag_set_mode::SaveNamed) {
      const auto entered = kestrine::prompt::input_box(
          "Enter the name to identify this set of data flags", "Save Data Flags",
          "Flags saved " + util::day_month_year_text(dao::now_serial()));
      if (!entered) return;
      name = kestrine::text::trim_white_space(*entered);
      if (name.empty()) return;
      const std::string problem = flag_set_name_problem(name);
      if (!problem.empty()) {
        message_box(problem);
        return;
      }
    }
    stage_ = 2;
    // A bound value: the comparison ignores letter case and any apostrophe is plain text.
    Recordset set = db_.OpenRecordset("SELECT * FROM [Saved Data Flags] WHERE Name = ?",
                                      RecordsetType::Dynaset, {Value(name)});
    const bool exists = !set.IsEOF();
    if (exists && mode_ == flag_set_mode::SaveNamed &&
        !ask_yes_no("That set of flags already exists. Do you wish to replace it?"))
      return;
    stage_ = 5;
    // The set must hold the flags of the working copy's edits too.
    if (!db::store_current_reading_dataset()) return;
    if (exists) {
      stage_ = 3;
      set.Edit();
    } else {
      stage_ = 4;
      set.AddNew();
    }
    stage_ = 6;
    set.Fields("CreatedBy") = Value(util::util_state().user_name);
    set.Fields("DateCreated") = Value::date(dao::now_serial());
    set.Fields("Name") = Value(name);
    stage_ = 7;
    std::vector<ReadingFlags> flags;
    flags.reserve(static_cast<size_t>(readings_));
    Recordset rows = db_.OpenRecordset(
        "SELECT ReadingID, UseReading, UseRes, UseIP, DataMask FROM [Readings Data Table]",
        RecordsetType::Snapshot);
    for (; !rows.IsEOF(); rows.MoveNext())
      flags.push_back({rows.Fields(0).value().as_long(),
                       flag_word(rows.Fields(1).value(), rows.Fields(2).value(),
                                 rows.Fields(3).value(), rows.Fields(4).value())});
    rows.Close();
    stage_ = 6;
    set.Fields("NumFlags") = Value(static_cast<int>(flags.size()));
    stage_ = 8;
    set.Fields("DataFlags") = Value(encode_flag_set(flags));
    stage_ = 9;
    set.Update();
    if (mode_ == flag_set_mode::SaveNamed) message_box("The fags have been saved");
  }

  // The set to restore, open on its row; false when there is none (already said).
  bool locate(Recordset& set) {
    if (mode_ == flag_set_mode::RestorePreThreshold) {
      stage_ = 13;
      set = db_.OpenRecordset("SELECT * FROM [Saved Data Flags] WHERE Name = ?",
                              RecordsetType::Dynaset, {Value(std::string(kPreThresholdSet))});
      if (set.IsEOF()) {
        message_box("There were no pre-threshold flags located");
        return false;
      }
      return true;
    }
    stage_ = 10;
    std::vector<SetEntry> sets;
    {
      Recordset all =
          db_.OpenRecordset("SELECT ID, Name FROM [Saved Data Flags]", RecordsetType::Snapshot);
      for (; !all.IsEOF(); all.MoveNext()) {
        const Value name = all.Fields(1).value();
        sets.push_back({all.Fields(0).value().as_long(), name.is_null() ? "" : name.as_text()});
      }
    }
    if (sets.empty()) {
      message_box("There are no saved flags");
      return false;
    }
    int32_t id = sets.front().id;
    if (sets.size() > 1) {
      std::vector<SetEntry> listed;
      // Only the exact name is the threshold undo's own set.
      for (const SetEntry& e : sets)
        if (e.name != kPreThresholdSet) listed.push_back(e);
      if (listed.empty()) {
        message_box("There are no saved flags");
        return false;
      }
      if (listed.size() < 2) {
        stage_ = 12;
        id = listed.front().id;
      } else {
        const int32_t chosen = choose_set(listed);
        if (chosen < 0) return false;
        stage_ = 11;
        if (chosen >= static_cast<int32_t>(listed.size())) {
          message_box(kNotLocated);
          return false;
        }
        id = listed[static_cast<size_t>(chosen)].id;
      }
    } else {
      stage_ = 12;
    }
    set = db_.OpenRecordset("SELECT * FROM [Saved Data Flags] WHERE ID = ?", RecordsetType::Dynaset,
                            {Value(id)});
    if (set.IsEOF()) {
      message_box(kNotLocated);
      return false;
    }
    return true;
  }

  void restore() {
    Recordset set;
    if (!locate(set)) return;
    stage_ = 15;
    const int32_t count = set.Fields("NumFlags").value().as_long();
    if (count != readings_ &&
        !ask_yes_no("The number of saved flags is different to the number of data in the "
                    "database. Do you wish to proceed with restoring the flag values?"))
      return;
    stage_ = 16;
    const std::vector<ReadingFlags> flags =
        decode_flag_set(set.Fields("DataFlags").value().as_bytes(), count);
    stage_ = 17;
    // The display built afterwards must read the restored values, not an older copy.
    db::close_current_reading_dataset();
    if (db::current_reading_dataset().is_open) return;
    int32_t not_found = 0;
    {
      kestrine::progress::BusyScope busy;
      util::yield_to_events();
      // All or nothing: a failure part-way leaves every reading as it was.
      {
        kestrine::dao::Transaction transaction(db_);
        for (const ReadingFlags& f : flags) {
          const RestoredFlags r = restored_flags(f.word);
          db_.Execute(
              "UPDATE [Readings Data Table] SET UseReading = ?, UseRes = ?, UseIP = ?, "
              "DataMask = ? WHERE ReadingID = ?",
              {Value(r.use_reading), Value(r.use_res), Value(r.use_ip), Value(r.data_mask),
               Value(f.reading_id)});
          if (db_.RecordsAffected() == 0) ++not_found;
        }
        transaction.commit();
      }
    }
    message_box(not_found == 0 ? std::string("The fags have been restored")
                               : "The fags have been restored. Number not found: " +
                                     std::to_string(not_found));
    if (mode_ == flag_set_mode::RestorePreThreshold) {
      stage_ = 20;
      set.Delete();
    }
    set.Close();
    stage_ = 21;
    display::load_display_data();
  }

  int16_t mode_;
  Database& db_;
  int32_t stage_ = 0;
  int32_t readings_ = 0;
};

}  // namespace

std::string flag_set_name_problem(std::string_view name) {
  if (name.find('&') != std::string_view::npos || (!name.empty() && name.front() == '*'))
    return "The name of a set of flags cannot hold \"&\" or start with \"*\"";
  return {};
}

void store_database_flags(int16_t mode) {
  FlagSetCommand command(mode);
  try {
    command.run();
  } catch (const std::exception& e) {
    kestrine::errors::show_error(
        "An error occurred while performing the flag save/restore operation at stage " +
            std::to_string(command.stage()) + " : ",
        e);
  }
}

void menu_data_flags_save(int16_t index) {
  if (index == 0 || index == 1) store_database_flags(index);
}

}  // namespace orvex::thresholds
