// Tokens of free-format text lines: the platform's (text/text_tokens.h), where the
// controls reach them too.
#pragma once

#include "text/text_tokens.h"

namespace orvex::util {

using kestrine::text::next_token;

}  // namespace orvex::util
