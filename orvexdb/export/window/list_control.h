// A list or combo box of the output window without widgets: the items with their
// hidden integers and the chosen item.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

struct ListItem {
  std::string text;
  int32_t data = 0;
  bool operator==(const ListItem&) const = default;
};

struct ListControl {
  std::vector<ListItem> items;
  int32_t index = -1;  // -1 when nothing is chosen

  void clear() {
    items.clear();
    index = -1;
  }
  void add(std::string text, int32_t data = 0) { items.push_back({std::move(text), data}); }
  std::string text() const;
  // The hidden integer of the chosen item; -1 when nothing is chosen.
  int32_t chosen_data() const {
    return index >= 0 && index < static_cast<int32_t>(items.size())
               ? items[static_cast<std::size_t>(index)].data
               : -1;
  }
  std::vector<std::string> texts() const;
};

}  // namespace orvex::output
