#include "export/twod/section_geometry.h"

#include <stdexcept>

namespace orvex::output {

SectionGridHooks& section_grid_hooks() {
  static SectionGridHooks hooks;
  return hooks;
}

void reset_section_grid_hooks() { section_grid_hooks() = SectionGridHooks{}; }

void set_line_section(const LineSectionGeometry& section) {
  const auto& set = section_grid_hooks().set_line_section;
  if (!set) throw std::runtime_error("This build has no section grid record");
  set(section);
}

}  // namespace orvex::output
