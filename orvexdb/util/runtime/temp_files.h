// Names for temporary files: made by the platform (paths/temp_files.h), where the
// controls reach them too.
#pragma once

#include "paths/temp_files.h"

namespace orvex::util {

using kestrine::paths::make_temp_file_name;
using kestrine::paths::temp_folder;

}  // namespace orvex::util
