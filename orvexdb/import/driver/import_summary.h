// What the import tells the user of one imported file: the readings it imported and
// any records of the file the reader could not read.
#pragma once

#include "import/driver/reader_call.h"
#include "import/store/reading_store_state.h"

#include <string>

namespace orvex::import {

// "Number of records imported: 68"; a file cut short inside a record gives "record 68
// incomplete, 67 records imported"; a file whose header announced more records than
// were read adds ", 3 of 68 records lost", and one that held more than its header
// announced ", the file header gives 1". Rows of a column file the reader refused add
// ", 9 rows refused: see the list" (the text pane names each). Then one line per reason a
// reading was left out, stored off or stored with a value other than the file's, worded as
// the reasons' table (import_reasons.h) words it and in its order: first those the reader
// counted as it read (readings of another array type passed over, dates that could not be
// read), then the dates read month first because no date of the file showed the order of
// its day and month, the lines the file's readings share with other files, the reasons
// counted as the readings were stored, and the window a file's one window was stored over.
std::string import_summary(const ReaderCall& call, const StoredFileNotes& notes = {});

// The end message of an inversion-result import that stored `stored` readings:
// "Inversion import complete: 8 readings stored" when no datum of the file was refused,
// else "Inversion import: 7 readings stored, 1 datum refused: see the list" (the text
// pane names each); then the lines of the readings stored with their resistivity or the
// whole reading off, as import_summary names them.
std::string inversion_import_summary(int32_t stored, const StoredFileNotes& notes);

// "3 readings of another array type: passed over, as "Ignore data not of specified type"
// asks"; empty when the reader passed none over.
std::string passed_over_text(const ReaderCall& call);

}  // namespace orvex::import
