// The code-page conversions live in the base library, which the numerical library links
// too; the program's layers keep reaching them under their text names.
#pragma once

#include "base/code_page.h"

namespace kestrine::text {

using kestrine::base::cp1252_from_utf8;
using kestrine::base::utf8_from_cp1252;

}  // namespace kestrine::text
