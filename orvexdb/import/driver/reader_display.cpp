#include "import/driver/reader_display.h"

#include "import/window/import_window_state.h"

#include <string>

namespace orvex::import {

std::size_t reader_pane_size() { return import_window_state().text_pane.size(); }

void append_to_reader_pane(std::string_view text) { import_window_state().text_pane += text; }

void replace_reader_pane(std::string_view text) { import_window_state().text_pane.assign(text); }

void show_reader_count(int64_t count) { import_window_state().count_box = std::to_string(count); }

void show_reader_pane() { import_window_state().database_grid_visible = false; }

void tick_skip_value_is_one() { import_window_state().skip_value_is_one = 1; }

}  // namespace orvex::import
