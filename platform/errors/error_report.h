// One way to tell the user about a failed database or library call: the error's
// description and number, put after the caller's lead text and shown through the
// prompt layer. Handlers across the program use it rather than formatting their own.
#pragma once

#include "prompt/prompt.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace kestrine::errors {

// What an error says of itself: a database error's description and number; for any
// other exception its text and number 0.
struct ErrorInfo {
  ErrorInfo() = default;
  explicit ErrorInfo(std::string text, int error_number = 0)
      : description(std::move(text)), number(error_number) {}
  std::string description;
  int number = 0;
};
ErrorInfo error_info(const std::exception& error);

// How the message box looks.
struct ErrorBox {
  std::string title;  // empty: the program's name
  prompt::Icon icon = prompt::Icon::None;
  bool with_number = false;  // the number on a line of its own after the description

  ErrorBox& titled(std::string text) {
    title = std::move(text);
    return *this;
  }
  ErrorBox& with_icon(prompt::Icon shown) {
    icon = shown;
    return *this;
  }
  ErrorBox& numbered() {
    with_number = true;
    return *this;
  }
};

// lead + description, then "\r\n" + number when the box asks for it.
std::string error_text(std::string_view lead, const ErrorInfo& info, bool with_number);

// Shows the error with an OK button.
void show_error(std::string_view lead, const ErrorInfo& info, const ErrorBox& box = {});
void show_error(std::string_view lead, const std::exception& error, const ErrorBox& box = {});

}  // namespace kestrine::errors
