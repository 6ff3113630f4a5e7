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
#include <vector>

namespace kestrine::gx {

// Arguments the database calls take: the symbol kinds, the read lock, a list's item width
// and whether a vector takes an array's row or its column.
inline constexpr int32_t kLineSymbols = 1;
inline constexpr int32_t kChannelSymbols = 2;
inline constexpr int32_t kLockRead = 1;
inline constexpr int32_t kListWidth = 512;
inline constexpr int32_t kArrayRow = 0;
inline constexpr int32_t kArrayColumn = 1;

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

  // Session, errors, vectors, images and projections, databases.
  virtual void Std_Destroy_GEO(int32_t session) = 0;
  // 1 when an error is pending: its module, description (each at most `length`
  // characters, NUL-ended) and number.
  virtual int16_t Std_sGetError_GEO(int32_t session, std::string& module, int32_t module_length,
                                    std::string& description, int32_t description_length,
                                    int32_t& number) = 0;
  virtual void Std_IGetString_VV(int32_t session, int32_t vector, int32_t element,
                                 std::string& buffer, int32_t length) = 0;
  virtual int32_t Std_iGetInt_VV(int32_t session, int32_t vector, int32_t element) = 0;
  virtual double Std_rGetReal_VV(int32_t session, int32_t vector, int32_t element) = 0;
  // An image of a grid file; 0 when it cannot be opened.
  virtual int32_t Std_CreateFile_IMG(int32_t session, int32_t type, std::string_view path,
                                     int32_t mode) = 0;
  virtual int32_t Std_Create_IPJ(int32_t session) = 0;
  virtual void Std_GetIPJ_IMG(int32_t session, int32_t image, int32_t projection) = 0;
  virtual void Std_IGetName_IPJ(int32_t session, int32_t projection, int32_t what,
                                std::string& buffer, int32_t length) = 0;
  virtual void Std_Destroy_IPJ(int32_t session, int32_t projection) = 0;
  virtual void Std_Destroy_IMG(int32_t session, int32_t image) = 0;
  virtual void Std_UnLockSymb_DB(int32_t session, int32_t database, int32_t symbol) = 0;
  virtual void Std_Destroy_VV(int32_t session, int32_t vector) = 0;
  virtual void Std_Destroy_DB(int32_t session, int32_t database) = 0;
  // Opens a database; its handle, 0 when it cannot be opened.
  virtual int32_t Std_Open_DB(int32_t session, std::string_view path, std::string_view user,
                              std::string_view password) = 0;
  // 1 when the database can be opened.
  virtual int32_t Std_iCanOpen_DB(int32_t session, std::string_view path, std::string_view user,
                                  std::string_view password) = 0;
  // Database tables read for display: the pending-error status (0 none), symbol locks,
  // vectors and arrays of a channel type, a line list's symbols, channel data of a line,
  // one row (row_or_column 0) or column (1) of an array, and a vector's length.
  virtual int32_t Std_iCheckError_SYS(int32_t session) = 0;
  virtual void Std_LockSymb_DB(int32_t session, int32_t database, int32_t symbol, int32_t mode,
                               int32_t wait) = 0;
  virtual int32_t Std_CreateExt_VV(int32_t session, int32_t type, int32_t size) = 0;
  virtual int32_t Std_CreateExt_VA(int32_t session, int32_t type, int32_t columns,
                                   int32_t size) = 0;
  virtual void Std_Destroy_VA(int32_t session, int32_t array) = 0;
  virtual int32_t Std_iGetInt_LST(int32_t session, int32_t list, int32_t type, int32_t item) = 0;
  virtual void Std_GetChanVV_DB(int32_t session, int32_t database, int32_t line, int32_t channel,
                                int32_t vector) = 0;
  virtual void Std_GetChanVA_DB(int32_t session, int32_t database, int32_t line, int32_t channel,
                                int32_t array) = 0;
  virtual void Std_GetVV_VA(int32_t session, int32_t array, int32_t index, int32_t row_or_column,
                            int32_t vector) = 0;
  virtual int32_t Std_iLength_VV(int32_t session, int32_t vector) = 0;

  // Projections stored with grids. Called once before a session is made; nothing to do
  // on this platform.
  virtual void Std_OleAlreadyInitialized_GEO() = 0;
  // The five values of a grid's geometry, in the API's order (separations, origin,
  // rotation).
  virtual void Std_GetInfo_IMG(int32_t session, int32_t image, double& x_separation,
                               double& y_separation, double& x_origin, double& y_origin,
                               double& rotation) = 0;
  virtual void Std_SetInfo_IMG(int32_t session, int32_t image, double x_separation,
                               double y_separation, double x_origin, double y_origin,
                               double rotation) = 0;
  virtual void Std_SetIPJ_IMG(int32_t session, int32_t image, int32_t projection) = 0;
  // Fills the projection from a GXF description (five texts; an EPSG number in text
  // form is accepted as the first).
  virtual void Std_SetGXF_IPJ(int32_t session, int32_t projection, std::string_view text1,
                              std::string_view text2, std::string_view text3,
                              std::string_view text4, std::string_view text5) = 0;
  // The ESRI text of the projection, written into `buffer` (at most `length`
  // characters, NUL-ended).
  virtual void Std_IGetESRI_IPJ(int32_t session, int32_t projection, std::string& buffer,
                                int32_t length) = 0;

  // Metadata of a database: a new metadata object, the database's metadata copied into
  // it, the token of a class or attribute name (positive when present), an attribute's
  // value as text (0 when read; at most `length` characters, NUL-ended) and the object's
  // release.
  virtual int32_t Std_Create_META(int32_t session) = 0;
  virtual void Std_GetMETA_DB(int32_t session, int32_t database, int32_t metadata) = 0;
  virtual int32_t Std_ResolveUMN_META(int32_t session, int32_t metadata, std::string_view name) = 0;
  virtual int32_t Std_IGetAttribString_META(int32_t session, int32_t metadata, int32_t class_token,
                                            int32_t attribute_token, std::string& buffer,
                                            int32_t length) = 0;
  virtual void Std_Destroy_META(int32_t session, int32_t metadata) = 0;
};

// What is installed: no session can be made, and every other call fails with "The
// Geosoft GX API is not installed".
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
  void Std_Destroy_GEO(int32_t) override;
  int16_t Std_sGetError_GEO(int32_t, std::string&, int32_t, std::string&, int32_t,
                            int32_t&) override;
  void Std_IGetString_VV(int32_t, int32_t, int32_t, std::string&, int32_t) override;
  int32_t Std_iGetInt_VV(int32_t, int32_t, int32_t) override;
  double Std_rGetReal_VV(int32_t, int32_t, int32_t) override;
  int32_t Std_CreateFile_IMG(int32_t, int32_t, std::string_view, int32_t) override;
  int32_t Std_Create_IPJ(int32_t) override;
  void Std_GetIPJ_IMG(int32_t, int32_t, int32_t) override;
  void Std_IGetName_IPJ(int32_t, int32_t, int32_t, std::string&, int32_t) override;
  void Std_Destroy_IPJ(int32_t, int32_t) override;
  void Std_Destroy_IMG(int32_t, int32_t) override;
  void Std_UnLockSymb_DB(int32_t, int32_t, int32_t) override;
  void Std_Destroy_VV(int32_t, int32_t) override;
  void Std_Destroy_DB(int32_t, int32_t) override;
  int32_t Std_Open_DB(int32_t, std::string_view, std::string_view, std::string_view) override;
  int32_t Std_iCanOpen_DB(int32_t, std::string_view, std::string_view, std::string_view) override;
  int32_t Std_iCheckError_SYS(int32_t) override;
  void Std_LockSymb_DB(int32_t, int32_t, int32_t, int32_t, int32_t) override;
  int32_t Std_CreateExt_VV(int32_t, int32_t, int32_t) override;
  int32_t Std_CreateExt_VA(int32_t, int32_t, int32_t, int32_t) override;
  void Std_Destroy_VA(int32_t, int32_t) override;
  int32_t Std_iGetInt_LST(int32_t, int32_t, int32_t, int32_t) override;
  void Std_GetChanVV_DB(int32_t, int32_t, int32_t, int32_t, int32_t) override;
  void Std_GetChanVA_DB(int32_t, int32_t, int32_t, int32_t, int32_t) override;
  void Std_GetVV_VA(int32_t, int32_t, int32_t, int32_t, int32_t) override;
  int32_t Std_iLength_VV(int32_t, int32_t) override;
  void Std_OleAlreadyInitialized_GEO() override;
  void Std_GetInfo_IMG(int32_t, int32_t, double&, double&, double&, double&, double&) override;
  void Std_SetInfo_IMG(int32_t, int32_t, double, double, double, double, double) override;
  void Std_SetIPJ_IMG(int32_t, int32_t, int32_t) override;
  void Std_SetGXF_IPJ(int32_t, int32_t, std::string_view, std::string_view, std::string_view,
                      std::string_view, std::string_view) override;
  void Std_IGetESRI_IPJ(int32_t, int32_t, std::string&, int32_t) override;
  int32_t Std_Create_META(int32_t) override;
  void Std_GetMETA_DB(int32_t, int32_t, int32_t) override;
  int32_t Std_ResolveUMN_META(int32_t, int32_t, std::string_view) override;
  int32_t Std_IGetAttribString_META(int32_t, int32_t, int32_t, int32_t, std::string&,
                                    int32_t) override;
  void Std_Destroy_META(int32_t, int32_t) override;
};

GxApi& current_gx();
// Installs an implementation and returns the one it replaces; null puts the
// not-installed one back.
std::shared_ptr<GxApi> install_gx(std::shared_ptr<GxApi> api);

// The program's GX session, the database an importer opened through it and the
// channels it mapped (lists from 1; entry 0 unused); handles are 0 while none.
struct GxSessionState {
  int32_t gx_session = 0;
  int32_t gx_parent_window = 0;
  int32_t gx_database = 0;
  int32_t gx_current_line = 0;
  int32_t gx_channel_count = 0;
  std::vector<int32_t> gx_channel_vv, gx_channel_va, gx_channel_symbol, gx_channel_type,
      gx_channel_column;
};
GxSessionState& gx_state();
void reset_gx_state();

}  // namespace kestrine::gx
