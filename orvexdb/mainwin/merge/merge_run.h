// What one merge of another survey database into the open one holds while it runs:
// the incoming database, its kind, the log beside it, the transforms of both sides and
// the user's choice of how to reconcile them; and the three copy stages that use it.
#pragma once

#include "geometry/transforms/point_transform.h"

#include "dao/dao.h"

#include <fstream>
#include <string>

namespace orvex::mainwin {

// The "<base>_import.log" beside the incoming file: one line per entry, each ended by
// CR LF. A failed write raises, so a merge never reports a log it could not keep.
class MergeLog {
 public:
  void create(const std::string& path);
  bool is_open() const { return file_.is_open(); }
  const std::string& path() const { return path_; }
  void write_line(const std::string& text);
  // Starts the named stage of the stage timing and writes the line of the stage it
  // ends (nothing when no stage was running).
  void start_stage(const std::string& name);
  void close();

 private:
  std::ofstream file_;
  std::string path_;
};

struct MergeRun {
  kestrine::dao::Database& incoming;
  std::string incoming_path;
  bool older_format = false;
  MergeLog& log;
  geometry::PointTransform incoming_transform{};
  bool use_electrode_locations = false;
  bool apply_local_shift = false;
  // The open database has no reading: the incoming transform becomes its own.
  bool store_incoming_transform = false;
  double shift_x = 0;
  double shift_y = 0;
  // Older format: the ordinate slot of the first window width, for the decay columns.
  int32_t older_first_width = 0;
  // Incoming readings left out for a value no stored reading can hold.
  int32_t refused_readings = 0;
};

// Station positions of the open database's lookup and of the incoming database added
// where the open database has no station on the line within 1.
void merge_stations(MergeRun& run);
// Every incoming window set matched against or added to the open database's sets; the
// reading copy's window-set map filled.
void merge_window_sets(MergeRun& run);
// Every incoming reading appended under the open tree's node of the same path of names,
// with its file and window set translated.
void merge_readings(MergeRun& run);

}  // namespace orvex::mainwin
