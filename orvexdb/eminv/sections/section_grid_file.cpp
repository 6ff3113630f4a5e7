#include "eminv/sections/section_grid_file.h"

#include "eminv/em_inversion_state.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/numbers/print_zones.h"

#include "base/replace_file.h"

#include <stdexcept>

namespace orvex::eminv {

void preset_section_grid_specification(SectionGridSpecification& spec) {
  spec = SectionGridSpecification{};
  spec.Code1 = 1;
  spec.Code2 = 1;
  spec.Code3 = 2;
  spec.Value2 = 1;
  spec.Limit1 = section_unset_limit;
  spec.Limit2 = section_unset_limit;
  spec.Limit3 = section_unset_limit;
  spec.Limit4 = section_unset_limit;
  spec.Code7 = 1;
  spec.Inclination = 90;
  spec.Code8 = 2;
  spec.Code9 = 1;
  // Red 128, green 255, blue 255.
  spec.Colour = 16777088;
}

std::string section_grid_specification_text(const SectionGridSpecification& s, double date) {
  using util::PrintZoneLine;
  const std::string end = "\r\n";
  std::string text =
      "[Section Grid Specifications] Version 5.3 " + util::month_name_year_text(date) + end;
  text += PrintZoneLine()
              .whole(s.Code1)
              .whole(s.Code2)
              .single(s.Limit3)
              .single(s.Limit4)
              .single(s.Limit1)
              .single(s.Limit2)
              .whole(s.Code5)
              .whole(s.Code6)
              .whole(s.Code7)
              .whole(s.Code3)
              .whole(s.Colour)
              .text(s.Text5)
              .str() +
          end;
  text += s.Title + end;
  text += s.GridFile + end;
  text += s.Text1 + end;
  text += s.Text4 + end;
  text += s.Text2 + " | " + s.Text3 + end;
  text += PrintZoneLine()
              .single(s.StartStation)
              .single(s.EndStation)
              .number(s.OriginEast)
              .number(s.OriginNorth)
              .single(s.Azimuth)
              .single(s.ReferenceElevation)
              .single(s.BottomElevation)
              .single(s.TopElevation)
              .single(s.Value1)
              .single(s.Value2)
              .single(s.Inclination)
              .str() +
          end;
  text += s.StationFile + end;
  text += PrintZoneLine()
              .whole(s.Code8)
              .whole(s.StationColumn)
              .whole(s.EastColumn)
              .whole(s.NorthColumn)
              .whole(s.ElevationColumn)
              .whole(s.Code9)
              .whole(s.Code10)
              .single(s.Value3)
              .whole(s.Code11)
              .whole(s.Code4)
              .str() +
          end;
  return text;
}

void write_section_grid_specification(const std::string& path) {
  const std::string text =
      section_grid_specification_text(em_inversion_state().section_grid, util::now_date());
  // A failed write leaves the earlier file, never a half-written one.
  if (!kestrine::base::replace_file_contents(path, text))
    throw std::runtime_error("The section grid file " + path + " cannot be written");
}

}  // namespace orvex::eminv
