#include "dbmaint/survey/survey_tree_control.h"

#include "base/numbers.h"

namespace orvex::dbmaint {

std::string survey_node_key(int32_t id) { return "ID_" + std::to_string(id); }

int32_t survey_node_id(std::string_view key) {
  if (key.size() <= 3) return 0;
  return kestrine::base::parse_int32(key.substr(3)).value_or(0);
}

}  // namespace orvex::dbmaint
