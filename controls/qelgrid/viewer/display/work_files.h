// The viewer's own temporary files (work grid, bitmap, shading grid): deleted when the
// viewer forgets them.
#pragma once

#include <string>

namespace qelgrid::viewer {

// Deletes the file when it is named and exists, and forgets its name. A file that cannot
// be deleted is noted in the debug log and forgotten all the same.
void delete_work_file(std::string& name);

}  // namespace qelgrid::viewer
