#include "errors/error_report.h"

#include "dao/dao_error.h"

namespace kestrine::errors {

ErrorInfo error_info(const std::exception& error) {
  if (const auto* d = dynamic_cast<const kestrine::dao::Error*>(&error))
    return ErrorInfo(d->description(), d->number());
  return ErrorInfo(error.what());
}

std::string error_text(std::string_view lead, const ErrorInfo& info, bool with_number) {
  std::string text = std::string(lead) + info.description;
  if (with_number) text += "\r\n" + std::to_string(info.number);
  return text;
}

void show_error(std::string_view lead, const ErrorInfo& info, const ErrorBox& box) {
  prompt::message_box(error_text(lead, info, box.with_number), box.title, prompt::Buttons::Ok,
                      box.icon);
}

void show_error(std::string_view lead, const std::exception& error, const ErrorBox& box) {
  show_error(lead, error_info(error), box);
}

}  // namespace kestrine::errors
