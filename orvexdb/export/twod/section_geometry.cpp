#include "export/twod/section_geometry.h"

#include <stdexcept>

namespace orvex::output {

SectionGridHooks& section_grid_hooks() {
  static SectionGridHooks hooks;
  return hooks;
}

void reset_section_grid_hooks() { section_grid_hooks() = SectionGridHooks{}; }

namespace {

[[noreturn]] void no_record() { throw std::runtime_error("This build has no section grid record"); }

}  // namespace

void set_line_section(const LineSectionGeometry& section) {
  const auto& set = section_grid_hooks().set_line_section;
  if (!set) no_record();
  set(section);
}

void set_section_grid_names(const std::string& title, const std::string& grid_file) {
  const auto& set = section_grid_hooks().set_grid_names;
  if (!set) no_record();
  set(title, grid_file);
}

void write_section_grid(const std::string& path) {
  const auto& write = section_grid_hooks().write_section_grid;
  if (!write) no_record();
  write(path);
}

}  // namespace orvex::output
