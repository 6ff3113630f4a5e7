#include "gridproc/detrend/grid_detrend_names.h"

#include "base/paths.h"

namespace qel {

namespace {

constexpr std::string_view kWorkTag = "_QZtmp";

// Length of the name up to, not including, the first "." of its file-name part.
size_t cut_length(std::string_view output) {
  const std::string_view file = kestrine::base::file_name_part(output);
  const size_t folder = output.size() - file.size();
  const size_t dot = file.find('.');
  return dot == std::string_view::npos ? output.size() : folder + dot;
}

}  // namespace

std::string detrend_side_name(std::string_view output, std::string_view suffix) {
  std::string name(output.substr(0, cut_length(output)));
  name += suffix;
  return name;
}

std::string trend_grid_name(std::string_view output) {
  size_t cut = cut_length(output);
  // The tag is dropped only before a "." that has at least one character before the tag.
  const bool dotted = cut < output.size();
  if (dotted && cut > kWorkTag.size() &&
      output.substr(cut - kWorkTag.size(), kWorkTag.size()) == kWorkTag)
    cut -= kWorkTag.size();
  std::string name(output.substr(0, cut));
  name += "_trend.grd";
  return name;
}

}  // namespace qel
