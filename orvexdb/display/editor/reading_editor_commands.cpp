#include "display/editor/reading_editor_commands.h"

namespace orvex::display {

ReadingEditorCommands& reading_editor_commands() {
  static ReadingEditorCommands commands;
  return commands;
}

}  // namespace orvex::display
