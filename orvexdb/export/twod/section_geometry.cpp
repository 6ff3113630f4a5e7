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

void write_section_grid(const std::string& path, const std::string& title,
                        const std::string& grid_file) {
  const SectionGridHooks& hooks = section_grid_hooks();
  if (!hooks.name_section_grid || !hooks.write_section_grid) no_record();
  hooks.name_section_grid(title, grid_file);
  hooks.write_section_grid(path);
}

}  // namespace orvex::output
