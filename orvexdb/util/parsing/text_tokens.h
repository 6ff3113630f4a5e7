// Tokens of free-format text lines as the instrument and definition files write them.
#pragma once

#include "text/text_tokens.h"

namespace orvex::util {

// The tokeniser the controls share lives in the platform text layer.
using kestrine::text::next_token;

}  // namespace orvex::util
