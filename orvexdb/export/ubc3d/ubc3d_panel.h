// The UBC DCIP3D Options tab of the output window without widgets: its controls as a
// panel state (texts, option groups, lists, check boxes, shown and enabled states,
// frame captions) starting in the states of a new window, and its handlers. Every
// setter of the state runs the handler of the control it set, as a form's events run
// when code or the user sets a control: option, list and file choices are stored in the
// UBC 3-D inversion definitions at once, partner file slots and reciprocal model values
// are kept in step. The Qt tab mirrors the state and sets it through the same setters.
#pragma once

#include "export/ubc3d/definition/ubc3d_definitions.h"
#include "export/ubc3d/ubc3d_panel_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::output {

// Entries of the panel's version list: "Version 2.0", "Version 2.1", "Version 2.5".
inline constexpr int32_t ubc_version_count = 3;

// A resistivity or conductivity box edited: the text its partner box then shows, or
// none when the partner stays as it is. A number above zero gives its reciprocal in the
// pattern ("0.0000" or "0.0"); with copy_words, a word beginning with "N" (as "NULL") is
// copied unchanged. Typed numbers are read as the user's locale writes them.
std::optional<std::string> reciprocal_partner_text(std::string_view edited,
                                                   std::string_view pattern, bool copy_words);

class UBC3DPanel {
 public:
  // The panel as a new window shows it, storing into the program-wide definitions.
  UBC3DPanel();
  // A copy shows the same controls and runs its own handlers.
  UBC3DPanel(const UBC3DPanel& other);
  UBC3DPanel& operator=(const UBC3DPanel& other);

  // What the window's load does to the panel: the modes and the sensitivity model
  // choice and file set as a new window has them, then the panel shows the stored
  // definitions, so that what it shows is what an export writes. When the definitions
  // were never filled in this run, they take what the new panel shows instead.
  void window_load();

  // The choice of a file slot (Text_ubc_obs double-click or its "..." button).
  void choose_slot_file(int32_t slot);
  // The choice of one of the single files, by the name of its box:
  // "Text_ubc_res_active_cell", "Text_ubc_chg_active_cell", "Text_ubc_res_bounds_file"
  // or "Text_ubc_chg_bounds_file".
  void choose_single_file(std::string_view box);

  UBC3DPanelState state;

 private:
  void bind();
  void control_changed(std::string_view control);
  bool text_changed(std::string_view box);
  void version_click();
  void alpha_method_click(bool resistivity);
  UBC3DInversionDefinitions& definitions() const;
};

}  // namespace orvex::output
