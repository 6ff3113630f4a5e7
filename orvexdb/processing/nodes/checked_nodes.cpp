#include "processing/nodes/checked_nodes.h"

#include "errors/error_report.h"

#include <charconv>
#include <exception>

namespace orvex::processing {

int32_t node_id_of_key(const std::string& key) {
  if (key.size() <= 3) return 0;
  int32_t id = 0;
  const char* first = key.data() + 3;
  const char* last = key.data() + key.size();
  auto [end, ec] = std::from_chars(first, last, id);
  return ec == std::errc() && end == last ? id : 0;
}

void get_checked_node_list(const NodeTree& tree, int32_t& listed_count, int32_t& left_out_count,
                           std::string& node_list) {
  node_list.clear();
  left_out_count = 0;
  try {
    const int32_t count = tree.NodeCount();
    for (int32_t i = 1; i <= count; ++i) {
      bool checked = true;
      // A walk up the ancestors; the step bound keeps a malformed parent chain finite.
      int32_t node = i;
      for (int32_t steps = 0; node >= 1 && steps <= count; ++steps) {
        if (!tree.NodeChecked(node)) {
          checked = false;
          break;
        }
        node = tree.NodeParent(node);
      }
      if (!checked) {
        ++left_out_count;
        continue;
      }
      if (!node_list.empty()) node_list += ',';
      node_list += std::to_string(node_id_of_key(tree.GetNodeKey(i)));
      ++listed_count;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error(
        "An error occurred while selecting the requested items from the list: ", e);
  }
}

bool node_in_list(const std::string& node_list, int32_t owner) {
  return ("," + node_list + ",").find("," + std::to_string(owner) + ",") != std::string::npos;
}

}  // namespace orvex::processing
