// The unattended EM commands of the command line: the import of finished run folders
// (EMLAYER) and, on an open survey database, the processing of every listed line
// (EMPROCESS), the inversion of one line (EMINVERT) and its output (EMOUTPUT).
#pragma once

#include "commands/batch_em_services.h"
#include "mainwin/shell/shell_window.h"

#include <optional>
#include <string>

namespace orvex::mainwin {

// Imports the runs of a control file (.ctl) or of a folder list (.bat), each into a new
// database that is closed again. A missing file, a folder or another extension is said
// and refused. The status is 0, or non-zero when nothing could be imported as asked, an
// import failed or the EM runs are not installed.
int import_emlayer_runs(ShellWindow& window, const std::string& file,
                        const commands::BatchEmServices& em);

// Why the EMLAYER value can be no source of runs (missing, a folder, another extension);
// nothing when it can.
std::optional<std::string> emlayer_source_refusal(const std::string& file);

// Makes the node of the line numbered `word` the displayed one (the number compared in
// single precision with LineNumber). False when no node has that line, the word is not
// a number, or the click left nothing on display.
bool select_line(ShellWindow& window, const std::string& word);

// The EM runs of the program: the run-folder import through the window, the run
// driver, EMPROCESS and the EM output. Tests pass their own.
commands::BatchEmServices program_batch_em_services(ShellWindow& window);

// Whether `em` holds the EM runs the keyword needs.
bool em_command_available(const std::string& keyword, const commands::BatchEmServices& em);

// Runs EMPROCESS, EMINVERT or EMOUTPUT on the database just opened, with the words that
// followed it. Returns the program's exit status: 0 only when the run was made.
int run_em_command(ShellWindow& window, const std::string& keyword, const std::string& rest,
                   const commands::BatchEmServices& em);

}  // namespace orvex::mainwin
