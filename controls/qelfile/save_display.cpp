#include "qelfile/save_display.h"

#include "desktop/save_text_file.h"

namespace qel {

std::string save_display(const FileViewModel& model) {
  kestrine::desktop::FileDialogRequest request;
  request.title = "Specify the name of file to output";
  request.filters = {{"Text Files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}};
  request.default_suffix = "txt";
  std::string text;
  for (const auto& line : model.save_lines()) text += line + "\r\n";
  return kestrine::desktop::save_text_file(request, text);
}

}  // namespace qel
