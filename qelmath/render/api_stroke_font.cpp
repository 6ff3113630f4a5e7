// Exported copy of the built-in stroke font.
#include <algorithm>

#include "common/abi.h"
#include "qelmath/qel_colour.h"
#include "render/stroke_font.h"

QEL_EXPORT void FONTDEF(uint8_t* fontbuf) {
  qel::guarded_void([&] {
    const auto& table = qel::render::stroke_font_table();
    std::copy(table.begin(), table.end(), fontbuf);
  });
}
