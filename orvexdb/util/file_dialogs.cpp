#include "util/file_dialogs.h"

#include "util/locale_numbers.h"
#include "paths/path_names.h"
#include "text/text_basics.h"

#include <cmath>

namespace orvex::util {

using namespace kestrine::paths;
using namespace kestrine::text;

namespace desktop = kestrine::desktop;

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

desktop::FileDialogRequest common_request(std::string_view path, std::string_view filter_list,
                                          std::string_view title, int32_t filter_index) {
  desktop::FileDialogRequest r;
  r.title = std::string(title);
  r.filters = parse_filter_list(filter_list);
  const int32_t pairs = filter_pair_count(filter_list);
  r.selected_filter = (filter_index >= 1 && filter_index <= pairs) ? filter_index - 1 : 0;
  const std::string p = trim(path);
  r.file_name = trim(file_name_of_path(p));
  const std::string folder = p.empty() ? std::string() : folder_of_path(p);
  r.folder = folder.empty() ? std::string(".") : folder;
  return r;
}

}  // namespace

int32_t filter_pair_count(std::string_view filter_list) {
  return static_cast<int32_t>(
      round_half_even(static_cast<double>(fields_of(filter_list).size()) / 2.0));
}

std::vector<desktop::FileFilter> parse_filter_list(std::string_view filter_list) {
  const auto fields = fields_of(filter_list);
  std::vector<desktop::FileFilter> filters;
  const auto pairs = static_cast<std::size_t>(filter_pair_count(filter_list));
  for (std::size_t i = 0; i < pairs; ++i)
    filters.push_back(
        {fields[2 * i], 2 * i + 1 < fields.size() ? fields[2 * i + 1] : std::string()});
  return filters;
}

desktop::FileDialogRequest open_dialog_request(std::string_view path, std::string_view filter_list,
                                               std::string_view title, bool multiple,
                                               int32_t filter_index) {
  desktop::FileDialogRequest r = common_request(path, filter_list, title, filter_index);
  r.multiple = multiple;
  r.path_must_exist = true;
  return r;
}

desktop::FileDialogRequest save_dialog_request(std::string_view path, std::string_view filter_list,
                                               std::string_view title, int32_t filter_index,
                                               std::string_view default_extension) {
  desktop::FileDialogRequest r = common_request(path, filter_list, title, filter_index);
  r.save = true;
  r.confirm_overwrite = true;
  r.default_suffix = trim(default_extension);
  return r;
}

void show_open_file_dialog(std::string& path, std::string_view filter_list, std::string_view title,
                           int16_t multiple, int32_t& filter_index_status) {
  const auto request =
      open_dialog_request(path, filter_list, title, multiple != 0, filter_index_status);
  const auto chosen = desktop::current_file_dialogs().run(request);
  if (!chosen || chosen->empty()) {
    filter_index_status = -1;
    return;
  }
  if (chosen->size() == 1) {
    path = trim((*chosen)[0]);
  } else {
    std::string folder = folder_of_path((*chosen)[0]);
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    path = folder;
    for (const auto& f : *chosen) path += '\0' + file_name_of_path(f);
  }
  filter_index_status = 0;
}

void show_save_file_dialog(std::string& path, std::string_view default_extension,
                           std::string_view filter_list, std::string_view title,
                           int32_t& filter_index_status) {
  const auto request =
      save_dialog_request(path, filter_list, title, filter_index_status, default_extension);
  const auto chosen = desktop::current_file_dialogs().run(request);
  if (!chosen || chosen->empty()) {
    filter_index_status = -1;
    return;
  }
  path = trim((*chosen)[0]);
  // The windowed dialog has added it already (and asked about that name); a dialog
  // that did not gets it here.
  if (!request.default_suffix.empty() && file_extension(path).empty())
    path += "." + request.default_suffix;
  filter_index_status = 0;
}

}  // namespace orvex::util
