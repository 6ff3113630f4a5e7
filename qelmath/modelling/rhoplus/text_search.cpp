#include "modelling/rhoplus/text_search.h"

#include "base/text.h"

namespace qel::rhoplus {

int32_t LENB(std::string_view text) {
  for (size_t i = text.size(); i > 0; --i)
    if (text[i - 1] != ' ' && text[i - 1] != '\0') return static_cast<int32_t>(i);
  return 0;
}

int32_t INDEXNC(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return 0;
  for (size_t start = 0; start + word.size() <= text.size(); ++start) {
    if (kestrine::base::equal_ignoring_ascii_case(text.substr(start, word.size()), word))
      return static_cast<int32_t>(start + 1);
  }
  return 0;
}

}  // namespace qel::rhoplus
