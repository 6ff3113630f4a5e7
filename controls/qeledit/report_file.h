// "Save Report": the edit control's report written to a text file the user names.
#pragma once

#include <QString>

#include <string>

namespace qel {

// The report's bytes as written: UTF-8, CR LF line ends, and one CR LF after the text.
std::string report_file_bytes(const QString& report);

// Asks for the file through the desktop's save dialog (plain text, ".txt"), asks before
// replacing an existing file, and writes the report. Returns the path written, or empty
// when the user cancelled or declined, or the write failed (reported through the prompt
// layer; the file is then as it was). The current folder is the same afterwards, whatever
// the dialog did.
std::string save_report(const QString& report);

}  // namespace qel
