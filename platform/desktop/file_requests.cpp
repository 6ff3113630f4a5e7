#include "desktop/file_requests.h"

#include "paths/path_names.h"
#include "text/text_basics.h"

#include <string>

namespace kestrine::desktop {

namespace {

std::vector<std::string> fields_of(std::string_view list) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const auto bar = list.find('|', start);
    fields.emplace_back(
        list.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

FileDialogRequest common_request(std::string_view path, std::string_view filter_list,
                                 std::string_view title, int32_t filter_index) {
  FileDialogRequest r;
  r.title = std::string(title);
  r.filters = parse_filter_list(filter_list);
  const int32_t pairs = filter_pair_count(filter_list);
  r.selected_filter = (filter_index >= 1 && filter_index <= pairs) ? filter_index - 1 : 0;
  const std::string p = text::trim(path);
  r.file_name = text::trim(paths::file_name_of_path(p));
  const std::string folder = p.empty() ? std::string() : paths::folder_of_path(p);
  r.folder = folder.empty() ? std::string(".") : folder;
  return r;
}

}  // namespace

int32_t filter_pair_count(std::string_view filter_list) {
  const std::size_t fields = fields_of(filter_list).size();
  std::size_t pairs = fields / 2;
  // An odd count leaves a half pair, which goes to the even neighbour.
  if (fields % 2 == 1 && pairs % 2 == 1) ++pairs;
  return static_cast<int32_t>(pairs);
}

std::vector<FileFilter> parse_filter_list(std::string_view filter_list) {
  const auto fields = fields_of(filter_list);
  std::vector<FileFilter> filters;
  const auto pairs = static_cast<std::size_t>(filter_pair_count(filter_list));
  for (std::size_t i = 0; i < pairs; ++i)
    filters.push_back(
        {fields[2 * i], 2 * i + 1 < fields.size() ? fields[2 * i + 1] : std::string()});
  return filters;
}

FileDialogRequest open_dialog_request(std::string_view path, std::string_view filter_list,
                                      std::string_view title, bool multiple, int32_t filter_index) {
  FileDialogRequest r = common_request(path, filter_list, title, filter_index);
  r.multiple = multiple;
  r.path_must_exist = true;
  return r;
}

FileDialogRequest save_dialog_request(std::string_view path, std::string_view filter_list,
                                      std::string_view title, int32_t filter_index,
                                      std::string_view default_extension) {
  FileDialogRequest r = common_request(path, filter_list, title, filter_index);
  r.save = true;
  r.confirm_overwrite = true;
  r.default_suffix = text::trim(default_extension);
  return r;
}

}  // namespace kestrine::desktop
