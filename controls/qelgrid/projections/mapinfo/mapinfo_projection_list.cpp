#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"

#include "qelgrid/projections/mapinfo/mapinfo_default_projections.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

#include "base/text.h"
#include "prompt/prompt.h"
#include "text/text_line_reader.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

namespace qelgrid::projections {

namespace {

using kestrine::base::trim_blanks;

MapInfoProjectionList& state() {
  static MapInfoProjectionList list;
  return list;
}

bool is_group_header(std::string_view line) {
  return line.size() >= 2 && line[0] == '"' && (line[1] == '-' || line[1] == '<');
}

// The title of a header: without its opening quote, cut before a closing quote that
// stands beyond the fifth character.
std::string group_title(std::string_view line) {
  std::string_view title = line.substr(1);
  const std::size_t quote = title.find('"');
  if (quote != std::string_view::npos && quote >= 5) title = title.substr(0, quote);
  return std::string(title);
}

// Calls `each` with every trimmed, non-blank line of the source.
void for_each_line(std::string_view path, const std::function<void(std::string_view)>& each) {
  if (trim_blanks(path).empty()) {
    for (int32_t j = 1; j <= kDefaultMapInfoLineCount; ++j) {
      const std::string line = default_mapinfo_projection_line(j);
      const std::string_view trimmed = trim_blanks(line);
      if (!trimmed.empty()) each(trimmed);
    }
    return;
  }
  const std::string file(trim_blanks(path));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file + " cannot be opened");
  while (in.good() && in.peek() != std::char_traits<char>::eof()) {
    const std::string line = kestrine::text::read_text_line(in);
    const std::string_view trimmed = trim_blanks(line);
    if (!trimmed.empty()) each(trimmed);
  }
  if (in.bad()) throw std::runtime_error(file + " could not be read");
}

void count_definitions(std::string_view path, MapInfoProjectionList& list) {
  list.mapinfo_group_count = list.mapinfo_largest_group = list.mapinfo_definition_count = 0;
  int32_t n = 0;
  for_each_line(path, [&](std::string_view line) {
    if (!is_group_header(line)) {
      // Lines before the first header belong to no group.
      if (list.mapinfo_group_count > 0) ++n;
      return;
    }
    if (list.mapinfo_group_count == 0) {
      list.mapinfo_group_count = 1;
    } else if (n > 0) {
      list.mapinfo_largest_group = std::max(list.mapinfo_largest_group, n);
      ++list.mapinfo_group_count;
      list.mapinfo_definition_count += n;
    }
    n = 0;
  });
  if (n > 0) {
    list.mapinfo_definition_count += n;
    list.mapinfo_largest_group = std::max(list.mapinfo_largest_group, n);
  } else if (list.mapinfo_group_count > 0) {
    --list.mapinfo_group_count;  // the last header opened no group
  }
}

void size_lists(MapInfoProjectionList& list) {
  const auto groups = static_cast<std::size_t>(list.mapinfo_group_count) + 1;
  list.mapinfo_group_names.assign(groups, std::string());
  list.mapinfo_group_sizes.assign(groups, 0);
  list.mapinfo_group_members.assign(
      groups, std::vector<int32_t>(static_cast<std::size_t>(list.mapinfo_largest_group) + 1, 0));
  list.mapinfo_definitions.assign(static_cast<std::size_t>(list.mapinfo_definition_count) + 1,
                                  ProjectionDefinitionRecord{});
}

// One definition line of group g: its record goes to the next free position when the
// line parses, and the group keeps it; a refused line leaves the group as it was.
void add_definition(std::string_view line, int32_t g, MapInfoProjectionList& list,
                    int32_t& next_index) {
  int32_t& size = list.mapinfo_group_sizes[static_cast<std::size_t>(g)];
  ++size;
  const int32_t k = next_index + 1;
  // The counting pass sized the lists; a source that changed between the passes must
  // not write past them.
  if (k > list.mapinfo_definition_count || size > list.mapinfo_largest_group) {
    --size;
    return;
  }
  if (!parse_mapinfo_projection_line(line, mapinfo_lists(),
                                     list.mapinfo_definitions[static_cast<std::size_t>(k)])) {
    --size;
    return;
  }
  list.mapinfo_group_members[static_cast<std::size_t>(g)][static_cast<std::size_t>(size)] = k;
  next_index = k;
}

void load_definitions(std::string_view path, MapInfoProjectionList& list) {
  if (list.mapinfo_group_count <= 0) return;  // nothing was counted
  if (list.mapinfo_group_names.size() != static_cast<std::size_t>(list.mapinfo_group_count) + 1)
    throw std::logic_error("the definitions were not counted first");
  int32_t g = 0;
  int32_t next_index = 0;
  for_each_line(path, [&](std::string_view line) {
    if (!is_group_header(line)) {
      if (g > 0) add_definition(line, g, list, next_index);
      return;
    }
    if (g == 0) {
      if (list.mapinfo_group_count < 1) return;
      g = 1;
    } else if (g < list.mapinfo_group_count) {
      // A group that kept no definition takes the next title instead.
      if (list.mapinfo_group_sizes[static_cast<std::size_t>(g)] > 0) ++g;
    } else {
      return;
    }
    list.mapinfo_group_names[static_cast<std::size_t>(g)] = group_title(line);
    list.mapinfo_group_sizes[static_cast<std::size_t>(g)] = 0;
  });
  if (g > 0 && list.mapinfo_group_sizes[static_cast<std::size_t>(g)] == 0) --g;
  list.mapinfo_group_count = g;
}

}  // namespace

MapInfoProjectionList& mapinfo_projection_list() { return state(); }
void reset_mapinfo_projection_list() { state() = MapInfoProjectionList{}; }

void read_mapinfo_definitions(std::string_view path, int32_t mode, int32_t& status) {
  MapInfoProjectionList& list = state();
  status = -1;
  try {
    if (mode == kCountDefinitions) {
      count_definitions(path, list);
      if (list.mapinfo_group_count <= 0 || list.mapinfo_largest_group <= 0 ||
          list.mapinfo_definition_count <= 0)
        return;
      size_lists(list);
    } else {
      load_definitions(path, list);
    }
    if (list.mapinfo_group_count > 0 && list.mapinfo_definition_count > 0 &&
        list.mapinfo_largest_group > 0)
      status = 0;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while reading the projection definitions: ") + e.what());
    list.mapinfo_group_count = list.mapinfo_largest_group = list.mapinfo_definition_count = 0;
    status = -1;
  }
}

}  // namespace qelgrid::projections
