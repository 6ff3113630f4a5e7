// The program's Geosoft session: made once when first needed (and tried again while it
// cannot be made), the API's pending error shown, and the database, its channels and
// the session released at exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrine::gx {

class GxApi;

// The API's pending error of a session as shown to the user ("Geosoft error: <number> in
// module <module> description <description>"), or none when nothing is pending.
std::optional<std::string> pending_gx_error(GxApi& api, int32_t session);

// Creates the session when there is none (status untouched while one exists). Without a
// session afterwards status is -1 and the reason has been shown.
void open_gx_session(int32_t& status);

// Shows the API's pending error, if any, and sets status -1 then. Without a session it
// does nothing.
void gx_error_text(int32_t& status);

// Releases the channels 1..count that hold a locked symbol.
void release_gx_channels(int32_t count);
// Releases the channels and closes the open database, when there is a session and one.
void close_gx_database();
// Closes the database and ends the session; nothing without a session.
void close_OASIS();

}  // namespace kestrine::gx
