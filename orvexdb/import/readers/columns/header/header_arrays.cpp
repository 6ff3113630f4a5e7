#include "import/readers/columns/header/header_decoders.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"

namespace orvex::import {

void set_reading_array(int32_t code) {
  db::ReadingWithTexts& r = db::current_reading();
  r.SurveyType = code;
  r.ArrayTypeName = db::array_type_name(code);
}

void set_array_from_words(std::string_view text, std::initializer_list<ArrayWord> words) {
  for (const ArrayWord& w : words)
    if (holds(text, w.part)) {
      set_reading_array(w.code);
      return;
    }
}

}  // namespace orvex::import
