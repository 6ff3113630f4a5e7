// File-name helpers hosts call: the folder of a file name, and the working folder.
#pragma once

#include <QString>

namespace qel {

// The absolute folder of a name with a closing separator; "" for a bare name.
QString file_path(const QString& fname);
// The same folder between separators (there are no drive names to drop here).
QString file_dir(const QString& fname);
// Makes the folder (or, for a file, its folder) the working folder; a blank name, the
// working folder itself or a name that does not exist changes nothing.
void change_dir(const QString& dirname);

}  // namespace qel
