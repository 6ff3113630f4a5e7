// What every Res3dinv export puts back however it ends: the elevation triangulation in
// map coordinates (the mesh section rebuilds it in local ones for "Local Grid").
#pragma once

#include "export/output_options.h"

#include <string>
#include <string_view>

namespace orvex::output {

class Res3dExportScope {
 public:
  // Notes whether the triangulation holds points before the mesh section runs.
  explicit Res3dExportScope(const OutputOptions& o);
  // Puts back what finish() has not.
  ~Res3dExportScope();
  Res3dExportScope(const Res3dExportScope&) = delete;
  Res3dExportScope& operator=(const Res3dExportScope&) = delete;

  // The normal end: the triangulation put back now.
  void finish();

 private:
  bool rebuild_triangulation_ = false;
  bool done_ = false;
};

// The refusal for an output file that would replace the open survey database or one of
// its own files (its backup, journals, lock file); empty when the path names another file.
std::string open_database_refusal(std::string_view path);

}  // namespace orvex::output
