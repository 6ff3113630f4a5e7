#include "export/exchange/column_headings.h"

namespace orvex::output {

namespace {

std::string joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& p : pieces) text += p;
  return text;
}

}  // namespace

std::vector<std::string> electrode_name_pieces(std::string_view prefix, std::string_view suffix) {
  const std::string p(prefix), s(suffix);
  return {"       " + p + "1" + s, "        " + p + "2" + s};
}

std::vector<std::string> electrode_xyz_pieces(int32_t iord, std::string_view prefix,
                                              std::string_view suffix) {
  std::string_view axes;
  switch (iord) {
    case 1:
      axes = "X";
      break;
    case -1:
      axes = "Y";
      break;
    case 2:
      axes = "XY";
      break;
    case -2:
      axes = "YX";
      break;
    case 3:
      axes = "XYZ";
      break;
    case -3:
      axes = "YXZ";
      break;
    default:
      return {};
  }
  std::vector<std::string> pieces;
  for (const char axis : axes)
    pieces.push_back((pieces.empty() ? "       " : "        ") + std::string(prefix) +
                     std::string(suffix) + axis);
  return pieces;
}

std::string add_electrode_names(std::string_view chPrefix, std::string_view chSuffix) {
  return joined(electrode_name_pieces(chPrefix, chSuffix));
}

std::string add_electrode_names_XYZ(int32_t iord, std::string_view chPrefix,
                                    std::string_view chSuffix) {
  return joined(electrode_xyz_pieces(iord, chPrefix, chSuffix));
}

}  // namespace orvex::output
