// The application names under which the program's settings live: one home for each, so a
// reader and a writer of the same value can never name different keys.
#pragma once

#include <string_view>

namespace kestrine::settings {

// The company key: shared choices (which store to use), the transform window, the
// Geosoft login.
inline constexpr std::string_view company_application = "Vantorel";
// The main program's own key: layout, preferences, statistics and display settings.
inline constexpr std::string_view program_application = "Vantorel\\Orvexbase";
// The key the viewer shares with the program: the user's recent databases.
inline constexpr std::string_view viewer_application = "Vantorel\\TarrowView";

}  // namespace kestrine::settings
