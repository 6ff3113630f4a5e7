#include "mainwin/exports/location_export.h"

#include "mainwin/exports/location_file_text.h"
#include "mainwin/em_import/gilvane_use_flags.h"
#include "mainwin/exports/pseudosection_export.h"
#include "mainwin/merge/node_export.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "dbmaint/locations/station_list.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "export/output_file.h"
#include "processing/nodes/checked_nodes.h"
#include "processing/processing_state.h"
#include "util/parsing/text_fields.h"
#include "util/runtime/file_dialogs.h"

#include "dao/dao.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

struct ExportFileChoice {
  const char* suffix;
  const char* title;
  const char* filter;
  const char* extension;
};

ExportFileChoice file_choice(int16_t mode) {
  if (mode == 0)
    return {"_electrodes.loc", "Select Electrode Location File",
            "Electrode location Files (*.loc)|*.loc|All files (*.*)|*.*", "loc"};
  if (mode == 1)
    return {"_electrodes.stn", "Select Station Location File",
            "Station location Files (*.stn)|*.stn|All files (*.*)|*.*", "stn"};
  return {".csv", "Select Pseudosection XYZ File",
          "Pseudosection XYZ Files (*.csv)|*.csv|All files (*.*)|*.*", "csv"};
}

constexpr std::array<const char*, 7> kCompletion = {
    "The electrode locations have been exported",
    "The line/station coords have been exported",
    "The AppRes/Mx pseudosection local coord locations have been exported",
    "The AppRes/Mx pseudosection map coords locations have been exported",
    "The current pseudosection local coord locations have been exported",
    "The current pseudosection map coords locations have been exported",
    "The downhole electrode locations have been exported"};

// What modes 0 and 1 filter by: the used readings of the display selection, or the
// ticked nodes.
struct LocationFilter {
  bool by_selection = false;
  Recordset selection;
  std::string node_list;  // "," + list + ","
};

Recordset open_selection(const std::string& clause) {
  std::string sql = clause.find("SurveyType") != std::string::npos
                        ? "Select * FROM [Readings Data Table] WHERE UseReading=Yes AND " + clause
                        : "Select * FROM [Readings Data Table] WHERE UseReading=Yes AND "
                          "SurveyType<>4 AND " +
                              clause;
  return open_survey_kept(sql);
}

// Whether a used reading of the selection has one of the electrodes within 0.1 of the
// position, as the file shows it (one decimal).
bool selection_has_electrode(Recordset& rs, std::string_view prefix,
                             std::initializer_list<const char*> electrodes, double x, double y) {
  const std::vector<Value> at{Value(rounded_value(x, "0.0")), Value(rounded_value(y, "0.0"))};
  for (const char* e : electrodes) {
    const std::string p = std::string(prefix) + e;
    rs.FindFirst("ABS(" + p + "X - ?)<0.1 AND ABS(" + p + "Y - ?)<0.1", at);
    if (!rs.NoMatch()) return true;
  }
  return false;
}

void write_electrode_list(output::OutputFile& file, LocationFilter& filter, bool map,
                          const processing::ElectrodeTable& entries,
                          const std::vector<int32_t>& index, int32_t count, bool current) {
  const std::string_view prefix = map ? "Map" : "";
  db::SurveyDatabase& survey = db::survey_database();
  for (int32_t k = 1; k <= count && k < static_cast<int32_t>(index.size()); ++k) {
    const auto& e = entries.at(static_cast<size_t>(index[static_cast<size_t>(k)]));
    const int32_t owner = static_cast<int32_t>(e[0]);
    const double x = e[1], y = e[2], z = e[3];
    if (filter.by_selection) {
      const bool found =
          current ? selection_has_electrode(filter.selection, prefix, {"C1", "C2"}, x, y)
                  : selection_has_electrode(filter.selection, prefix, {"P1", "P2"}, x, y);
      if (!found) continue;
    } else if (filter.node_list.find("," + std::to_string(owner) + ",") == std::string::npos) {
      continue;
    }
    std::vector<std::string> fields{current ? "   1" : "   0"};
    if (map) {
      if (!survey.locations.open) throw std::runtime_error("The location lookup table is not open");
      Recordset& lookup = survey.locations.rs;
      lookup.FindFirst("ABS(MapX - ?)<0.1 AND ABS(MapY - ?)<0.1",
                       {Value(rounded_value(x, "0.0")), Value(rounded_value(y, "0.0"))});
      if (lookup.NoMatch()) continue;
      fields.push_back(number_field(number_or(lookup.Fields("LocalX").value(), 0), "0.0", 10));
      fields.push_back(number_field(number_or(lookup.Fields("LocalY").value(), 0), "0.0", 11));
    }
    fields.push_back(number_field(x, "0.0", 10));
    fields.push_back(number_field(y, "0.0", 11));
    fields.push_back(number_or_star(z > -99999, z, "0.00", 10));
    file.write_line(join_fields(fields));
  }
}

void write_electrode_file(output::OutputFile& file, LocationFilter& filter) {
  processing::build_waiting_site_map_data();
  const processing::SiteMapData& d = processing::processing_state().site_map.data;
  const bool map = d.coordinate_mode == 1;
  file.write_line(location_header_line("Electrode locations for : ") +
                  " ID=1 for Tx electrodes, ID=0 for Rx electrodes");
  file.write_line(map ? "  ID,    LocalX,     LocalY,      MapX,       MapY,         Z"
                      : "  ID,    LocalX,     LocalY,         Z");
  write_electrode_list(file, filter, map, d.c_electrodes, d.c_position_index, d.c_position_count,
                       true);
  write_electrode_list(file, filter, map, d.p_electrodes, d.p_position_index, d.p_position_count,
                       false);
}

// A station value below -1e30 leaves its field blank.
std::string station_field(double value, std::string_view pattern, int32_t width) {
  return value < -1e30 ? util::pad_left("", width) : number_field(value, pattern, width);
}

void write_station_file(output::OutputFile& file, LocationFilter& filter) {
  file.write_line(location_header_line("Station locations for : ") +
                  " ID=1 for Tx electrodes, ID=0 for Rx electrodes");
  file.write_line("      Line,   Station,    LocalX,     LocalY,         X,          Y,         Z");
  const dbmaint::StationList& list = dbmaint::station_list();
  for (int32_t i = 0; i < list.count && i < list.capacity(); ++i) {
    const dbmaint::StationEntry& s = list.entries[static_cast<size_t>(i)];
    if (s.SurveyLine.empty()) continue;
    // The stations that no electrode of the selected readings lies on; local columns
    // whatever the coordinate choice.
    if (filter.by_selection &&
        selection_has_electrode(filter.selection, "", {"C1", "C2", "P1", "P2"}, s.LocalX, s.LocalY))
      continue;
    file.write_line(
        join_fields({util::pad_left(s.SurveyLine, 10), station_field(s.Station, "0.0", 10),
                     station_field(s.LocalX, "0.0", 10), station_field(s.LocalY, "0.0", 11),
                     station_field(s.MapX, "0.0", 10), station_field(s.MapY, "0.0", 11),
                     station_field(s.Elevation, "0.00", 10)}));
  }
}

void message(std::string_view text) { kestrine::prompt::message_box(text); }

// Makes the remembered folder current again on every way out.
class FolderRestore {
 public:
  FolderRestore() {
    std::error_code ec;
    folder_ = std::filesystem::current_path(ec);
  }
  ~FolderRestore() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::current_path(folder_, ec);
  }
  FolderRestore(const FolderRestore&) = delete;
  FolderRestore& operator=(const FolderRestore&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace

void export_electrode_data(int16_t mode, int32_t restriction) {
  if (mode < 0 || mode > 6) return;
  FolderRestore folder;
  try {
    if (mode == 1 || mode == 3 || mode == 5) {
      dbmaint::load_station_list();
      if (dbmaint::station_list().count <= 0) {
        message("There are no stations defined in the database");
        return;
      }
    }
    if (mode == 6 && !downhole_export_precondition()) return;

    LocationFilter filter;
    if (mode == 0 || mode == 1) {
      const std::string clause = display_selection_clause(restriction);
      if (!clause.empty()) {
        filter.by_selection = true;
        filter.selection = open_selection(clause);
        if (filter.selection.IsEOF()) message("There are no valid locations");
      } else {
        int32_t listed = 0, left_out = 0;
        std::string list;
        if (const processing::NodeTree* tree = display::node_display_state().tree)
          processing::get_checked_node_list(*tree, listed, left_out, list);
        filter.node_list = "," + list + ",";
        if (listed <= 0) message("There are no valid locations to export");
      }
    }

    const ExportFileChoice choice = file_choice(mode);
    std::string path = kestrine::paths::file_base_name(db::survey_database().path) + choice.suffix;
    int32_t status = 1;
    util::show_save_file_dialog(path, choice.extension, choice.filter, choice.title, status);
    if (status != 0) return;
    if (!kestrine::paths::file_exists(path).empty() &&
        kestrine::prompt::message_box("The specified file alreay exists. Overwrite?", {},
                                      kestrine::prompt::Buttons::YesNo) !=
            kestrine::prompt::Answer::Yes)
      return;

    // The file is put in place only once complete: a failure leaves no half-written file
    // and an older file of the name as it was.
    output::OutputFile file(path);
    if (mode == 0)
      write_electrode_file(file, filter);
    else if (mode == 1)
      write_station_file(file, filter);
    else
      write_pseudosection_lines(file, mode, restriction);
    file.finish();
    message(kCompletion[static_cast<size_t>(mode)]);
  } catch (const std::exception& e) {
    message(std::string("An error occurred while writing the locations: ") + e.what());
  }
}

void menu_output_electrodes(int32_t index) {
  if (index >= 0 && index <= 5) export_electrode_data(static_cast<int16_t>(index), 0);
}

void menu_export_current_node(int32_t index) {
  db::store_current_reading_dataset();
  if (index >= 0 && index <= 3) {
    export_electrode_data(static_cast<int16_t>(index), 1);
  } else if (index == 4) {
    export_node_to_database(display::displayed_node_id());
  } else if (index == 5) {
    // No menu entry: the TEM use-flag write-back is reached through this index only.
    update_gilvane_use_flags();
  }
}

}  // namespace orvex::mainwin
