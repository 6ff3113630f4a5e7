// The Geosoft GX API, an outside library that this system cannot ship. The program
// reaches it only through this interface; the implementation installed by default
// reports the API as not installed, and tests install a double.
//
// Each call takes the session handle first, as the API does. A call that fails throws
// GxError, so that callers can skip the step and keep what they had.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrine::gx {

class GxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GxApi {
 public:
  virtual ~GxApi() = default;

  // A new session, 0 when none can be made.
  virtual int32_t Std_Create_GEO(std::string_view application, std::string_view version,
                                 int32_t mode, int32_t parent_window, int32_t reserved) = 0;
  virtual int32_t Std_Create_LST(int32_t session, int32_t width) = 0;
  // Fills the list with the database's symbols of one type (1 lines, 2 channels).
  virtual void Std_SymbLST_DB(int32_t session, int32_t database, int32_t list,
                              int32_t symbol_type) = 0;
  virtual int32_t Std_iSize_LST(int32_t session, int32_t list) = 0;
  // Item `item` (from 0) of the list: type 0 its name, 1 its value; written into
  // `buffer` (at most `length` characters, NUL-ended).
  virtual void Std_GtItem_LST(int32_t session, int32_t list, int32_t type, int32_t item,
                              std::string& buffer, int32_t length) = 0;
  // The symbol of a name; negative when the database has none of that type.
  virtual int32_t Std_FindSymb_DB(int32_t session, int32_t database, std::string_view name,
                                  int32_t symbol_type) = 0;
  // The channel of a name; positive when found.
  virtual int32_t Std_FindChan_DB(int32_t session, int32_t database, std::string_view name) = 0;
  virtual int32_t Std_iGetChanType_DB(int32_t session, int32_t database, int32_t symbol) = 0;
  virtual int32_t Std_iGetColVA_DB(int32_t session, int32_t database, int32_t symbol) = 0;
  virtual int32_t Std_iGetChanArraySize_DB(int32_t session, int32_t database, int32_t symbol) = 0;
  virtual void Std_Destroy_LST(int32_t session, int32_t list) = 0;
};

// What is installed: every call fails with "The Geosoft GX API is not installed".
class NotInstalledGx : public GxApi {
 public:
  int32_t Std_Create_GEO(std::string_view, std::string_view, int32_t, int32_t, int32_t) override;
  int32_t Std_Create_LST(int32_t, int32_t) override;
  void Std_SymbLST_DB(int32_t, int32_t, int32_t, int32_t) override;
  int32_t Std_iSize_LST(int32_t, int32_t) override;
  void Std_GtItem_LST(int32_t, int32_t, int32_t, int32_t, std::string&, int32_t) override;
  int32_t Std_FindSymb_DB(int32_t, int32_t, std::string_view, int32_t) override;
  int32_t Std_FindChan_DB(int32_t, int32_t, std::string_view) override;
  int32_t Std_iGetChanType_DB(int32_t, int32_t, int32_t) override;
  int32_t Std_iGetColVA_DB(int32_t, int32_t, int32_t) override;
  int32_t Std_iGetChanArraySize_DB(int32_t, int32_t, int32_t) override;
  void Std_Destroy_LST(int32_t, int32_t) override;
};

GxApi& current_gx();
// Installs an implementation and returns the one it replaces; null puts the
// not-installed one back.
std::shared_ptr<GxApi> install_gx(std::shared_ptr<GxApi> api);

// The program's GX session and the database opened through it; 0 while none.
struct GxSessionState {
  int32_t gx_session = 0;
  int32_t gx_parent_window = 0;
  int32_t gx_database = 0;
};
GxSessionState& gx_state();
void reset_gx_state();

// Creates the session once per run; does nothing while one exists. Returns it (0 when
// the API cannot make one).
int32_t open_gx_session();

}  // namespace kestrine::gx
