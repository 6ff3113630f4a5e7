// Fields of delimited lines, definition items and fixed-width text: the platform's
// (text/text_fields.h), where the controls reach them too.
#pragma once

#include "text/text_fields.h"

namespace orvex::util {

using kestrine::text::bytes_to_text;
using kestrine::text::next_definition_item;
using kestrine::text::pad_left;
using kestrine::text::split_fields;

}  // namespace orvex::util
