// Key codes as the controls' key events carry them: the main keyboard's and the keypad's
// digits and minus keys are told apart, as the shortcut tables need.
#include "qeltree/input_codes.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace qel {
namespace {

TEST(InputCodes, VirtualKeyCodes) {
  const struct {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
  } cases[] = {
      {"digit 1", Qt::Key_1, Qt::NoModifier, 0x31},
      {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 0x61},
      {"keypad 0", Qt::Key_0, Qt::KeypadModifier, 0x60},
      {"minus", Qt::Key_Minus, Qt::NoModifier, 0xBD},
      {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
      {"letter S with Shift", Qt::Key_S, Qt::ShiftModifier, 0x53},
      {"F2", Qt::Key_F2, Qt::NoModifier, 0x71},
      {"Insert", Qt::Key_Insert, Qt::NoModifier, 0x2D},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0x08},
      {"a key without a code", Qt::Key_Launch0, Qt::NoModifier, 0},
  };
  for (const auto& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(virtual_key_code(e), c.code) << c.what;
  }
  EXPECT_EQ(shift_state(Qt::ShiftModifier | Qt::AltModifier), 5);
  EXPECT_EQ(button_code(Qt::RightButton), 2);
}

}  // namespace
}  // namespace qel
