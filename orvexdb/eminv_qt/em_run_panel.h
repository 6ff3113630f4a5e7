// The main window's run panel (Frame_EMLayer_process) as widgets: its buttons and skip
// box call the run commands, and the panel follows what the runs put in the run state.
#pragma once

class QWidget;

namespace orvex::eminv_qt {

// Wires the panel's children (found by their object names) to the run commands and
// keeps the widgets in step with the run state while the frame lives.
void bind_em_run_panel(QWidget* frame);

// Copies the run state onto the panel's widgets.
void show_em_run_panel(QWidget* frame);

}  // namespace orvex::eminv_qt
