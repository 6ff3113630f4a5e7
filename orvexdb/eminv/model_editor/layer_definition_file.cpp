#include "eminv/model_editor/layer_definition_file.h"

#include "base/numbers.h"
#include "base/text.h"
#include "export/output_file.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/print_zones.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace orvex::eminv {

namespace {

// The part of a line that marks the header; the version after it is not used.
constexpr std::size_t kHeaderMark = 20;

bool at_end(std::istream& in) { return !in.good() || in.peek() == std::char_traits<char>::eof(); }

// A layer line's value: its leading number, 0 when it has none.
float field_value(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? static_cast<float>(util::leading_number(fields[index])) : 0.0f;
}

int32_t field_flag(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size()
             ? kestrine::base::round_half_even_to_int32(util::leading_number(fields[index]))
             : 0;
}

// A layer line read afresh: nothing is taken over from the line before.
ModelLayer parse_layer_line(std::string line) {
  std::vector<std::string> fields;
  int32_t count = 0;
  util::split_fields(count, line, " ", fields);
  fields.resize(static_cast<std::size_t>(count));
  ModelLayer layer;
  layer.res = field_value(fields, 0);
  if (count >= 5) {
    layer.res_min = field_value(fields, 1);
    layer.res_max = field_value(fields, 2);
    layer.res_vary = field_flag(fields, 3);
    layer.thickness = field_value(fields, 4);
    layer.thickness_vary = field_flag(fields, 5);
  } else {
    layer.res_vary = field_flag(fields, 1);
    layer.thickness = field_value(fields, 2);
    layer.thickness_vary = field_flag(fields, 3);
  }
  return layer;
}

}  // namespace

void write_layer_definitions(const std::filesystem::path& path, const BuildFieldTexts& fields,
                             std::span<const ModelLayer> layers) {
  output::OutputFile file(path);
  file.write_line(layer_file_header);
  util::PrintZoneLine field_line;
  for (const std::string& text : fields) field_line.text(text);
  file.write_line(field_line.str());
  for (const ModelLayer& layer : layers) {
    util::PrintZoneLine line;
    line.exact_single(layer.res)
        .exact_single(layer.res_min)
        .exact_single(layer.res_max)
        .whole(layer.res_vary)
        .exact_single(layer.thickness)
        .whole(layer.thickness_vary);
    file.write_line(line.str());
  }
  file.finish();
}

LayerDefinitions parse_layer_definitions(std::string_view text) {
  std::istringstream in{std::string(text)};
  LayerDefinitions result;
  bool header = false;
  while (!header && !at_end(in))
    header = kestrine::text::trim(util::read_text_line(in))
                 .starts_with(layer_file_header.substr(0, kHeaderMark));
  if (!header || at_end(in)) return result;
  result.found = true;

  std::string field_line = kestrine::text::trim(util::read_text_line(in));
  for (std::string& field : result.fields)
    field = kestrine::text::trim(util::next_token(field_line));

  result.count = kestrine::base::round_half_even(util::leading_number(result.fields[0]));
  if (result.count < 1 || result.too_many_layers()) return result;
  result.layers.resize(static_cast<std::size_t>(result.count));
  for (ModelLayer& layer : result.layers) {
    // A file that ends early leaves the remaining layers at 0.
    if (at_end(in)) break;
    layer = parse_layer_line(kestrine::text::trim(util::read_text_line(in)));
  }
  return result;
}

LayerDefinitions read_layer_definitions(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("The name is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::generic_category().message(errno));
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) throw std::runtime_error(std::generic_category().message(errno));
  return parse_layer_definitions(contents.str());
}

}  // namespace orvex::eminv
