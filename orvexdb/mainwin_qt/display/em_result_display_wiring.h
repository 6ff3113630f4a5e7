// Puts the inversion result display on the main window: its two graphs for the display
// to draw on, the model strip's image in Picture_EM_model, the depth zoom bar and the
// "Inv conf" box. A picked graph point becomes the current plot point; the graphs'
// pointer moves need nothing.
#pragma once

namespace orvex::mainwin_qt {

class DatabaseForm;

void wire_em_result_display(DatabaseForm& form);

}  // namespace orvex::mainwin_qt
