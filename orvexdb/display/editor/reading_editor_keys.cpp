#include "display/editor/reading_editor_keys.h"

#include "display/decay/decay_point_edit.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/decay/decay_commands.h"
#include "display/repeats/repeat_use_flags.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/repeats/repeat_points.h"
#include "view/view_state.h"

#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>
#include <iterator>

namespace orvex::display {

namespace {

enum Key : int16_t {
  kBackspace = 8,
  kPageUp = 33,
  kPageDown = 34,
  kEnd = 35,
  kHome = 36,
  kLeft = 37,
  kUp = 38,
  kRight = 39,
  kDown = 40,
  kInsert = 45,
  kDelete = 46,
  kDigit1 = 49,
  kDigit9 = 57,
  kD = 68,
  kP = 80,
  kR = 82,
  kS = 83,
  kKeypadMinus = 109,
  kF1 = 112,
  kF8 = 119,
  kMinus = 189
};

void choose_view(int32_t view) {
  ListControl& combo = display_controls().Combo_view;
  combo.select(view);
  view::view_state().display_view = combo.index();
}

// Runs a command on repeat row r and shows that row again afterwards.
template <typename Command>
void on_repeat(int32_t r, Command command) {
  command();
  view::view_state().current_repeat = r;
  bring_repeat_into_view(r);
}

// The F1..F8 keys: (action, flag type) of toggle_repeat for every repeat.
constexpr std::array<std::array<int32_t, 2>, 8> kFunctionKeys = {
    {{1, 2}, {-1, 2}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}}};

// Acts on the key; false when the key goes on unconsumed.
bool act(int16_t key, int16_t shift, const ReadingEditorKeyCommands& commands) {
  const auto toggle = [&](int32_t action, int32_t row, int32_t type) {
    commands.toggle_repeat(action, row, type);
  };
  const auto recalc_mx = [&](int16_t index) { commands.Command_recalc_Mx_Click(index); };
  view::ViewState& s = view::view_state();
  RepeatEditorState& e = repeat_editor_state();
  switch (key) {
    case kP:
      choose_view(0);
      return true;
    case kD:
      choose_view(1);
      return true;
    case kR:
      choose_view(2);
      return true;
    case kHome:
    case kPageUp:
    case kLeft:
    case kRight:
    case kEnd:
    case kPageDown:
      return false;
    case kUp:
      if (s.display_view != 2) return true;
      if (e.VScroll_repeat.value <= 0) return false;
      VScroll_repeat_Change(e.VScroll_repeat.value - 1);
      return true;
    case kDown:
      if (s.display_view != 2) return true;
      if (e.VScroll_repeat.value >= s.repeat_count - 1) return false;
      VScroll_repeat_Change(e.VScroll_repeat.value + 1);
      return true;
    case kInsert:
      toggle(1, 0, 2);
      return true;
    case kKeypadMinus:
    case kMinus:
      toggle(-1, 0, 2);
      return true;
    case kBackspace:
    case kDelete: {
      const int32_t r = s.current_repeat;
      on_repeat(r, [&] { toggle(0, r, key == kBackspace ? 0 : 2); });
      return true;
    }
    case kS:
      if (shift == 1) {
        s.current_repeat = 1;
        on_repeat(1, [&] { recalc_mx(8); });
      } else {
        const int32_t r = s.current_repeat;
        on_repeat(r, [&] { recalc_mx(0); });
      }
      return true;
    default:
      break;
  }
  if (key >= kDigit1 && key <= kDigit9) {
    const int32_t digit = key - kDigit1 + 1;
    if (digit > s.repeat_count) return false;
    toggle(0, digit, 2);
    return true;
  }
  if (key >= kF1 && key <= kF8) {
    const auto& f = kFunctionKeys[static_cast<size_t>(key - kF1)];
    toggle(f[0], 0, f[1]);
    return true;
  }
  return false;
}

}  // namespace

ReadingEditorKeyCommands program_reading_editor_key_commands() {
  return {.toggle_repeat = [](int32_t iAct, int32_t irow,
                              int32_t iType) { toggle_repeat(iAct, irow, iType); },
          .Command_recalc_Mx_Click = Command_recalc_Mx_Click};
}

void Form_database_KeyDown(int16_t& key_code, int16_t shift,
                           const ReadingEditorKeyCommands& commands) {
  if (display_state().display_updating) return;
  const auto& panels = display_controls().panels;
  if (panels.empty() || !panels[0] || !panels[0]->is_enabled()) return;
  kestrine::debuglog::ignore_failure("the keys report nothing of their own", [&] {
    // A key counts as consumed once its command has started, even if that fails.
    const int16_t key = key_code;
    bool consumed = false;
    struct Consume {
      int16_t& code;
      bool& on;
      ~Consume() {
        if (on) code = 0;
      }
    } consume{key_code, consumed};
    consumed = true;
    consumed = act(key, shift, commands);
  });
}

std::string key_summary_text() {
  static const char* const lines[] = {"Keys used to navigate and toggle pseudosection data:",
                                      "",
                                      "Home - NW",
                                      "PgUp - NE",
                                      "End - SW",
                                      "PgDn - SE",
                                      "Arrows - specified direction",
                                      "",
                                      "d - decay plot",
                                      "p - pseudosection",
                                      "r - repeats",
                                      "",
                                      "Ins - all IP on",
                                      "- all IP off",
                                      "",
                                      "Bksp - current repeat Use data off",
                                      "",
                                      "Del - current repeat IP off",
                                      "1-9 - toggle specified repeat",
                                      "s - flip sign of repeat",
                                      "Shift-s - flip sign of all repeats",
                                      "",
                                      "F1/F2 - All IP on/off",
                                      "F3/F4 - All use Res on/off",
                                      "F5/F6 - All Use Data on/off",
                                      "F7/F8 - All Flags on/off"};
  std::string text = lines[0];
  for (size_t i = 1; i < std::size(lines); ++i) text += std::string("\r") + lines[i];
  return text;
}

void menu_keycodes_Click() { kestrine::prompt::message_box(key_summary_text()); }

}  // namespace orvex::display
