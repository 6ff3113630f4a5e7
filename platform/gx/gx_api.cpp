#include "gx/gx_api.h"

namespace kestrine::gx {

namespace {

[[noreturn]] void not_installed() { throw GxError("The Geosoft GX API is not installed"); }

std::shared_ptr<GxApi>& installed() {
  static std::shared_ptr<GxApi> api = std::make_shared<NotInstalledGx>();
  return api;
}

}  // namespace

int32_t NotInstalledGx::Std_Create_GEO(std::string_view, std::string_view, int32_t, int32_t,
                                       int32_t) {
  return 0;  // no session can be made
}
int32_t NotInstalledGx::Std_Create_LST(int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_SymbLST_DB(int32_t, int32_t, int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_iSize_LST(int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_GtItem_LST(int32_t, int32_t, int32_t, int32_t, std::string&, int32_t) {
  not_installed();
}
int32_t NotInstalledGx::Std_FindSymb_DB(int32_t, int32_t, std::string_view, int32_t) {
  not_installed();
}
int32_t NotInstalledGx::Std_FindChan_DB(int32_t, int32_t, std::string_view) { not_installed(); }
int32_t NotInstalledGx::Std_iGetChanType_DB(int32_t, int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_iGetColVA_DB(int32_t, int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_iGetChanArraySize_DB(int32_t, int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_Destroy_LST(int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_Destroy_GEO(int32_t) { not_installed(); }
int16_t NotInstalledGx::Std_sGetError_GEO(int32_t, std::string&, int32_t, std::string&, int32_t,
                                          int32_t&) {
  not_installed();
}
void NotInstalledGx::Std_IGetString_VV(int32_t, int32_t, int32_t, std::string&, int32_t) {
  not_installed();
}
int32_t NotInstalledGx::Std_iGetInt_VV(int32_t, int32_t, int32_t) { not_installed(); }
double NotInstalledGx::Std_rGetReal_VV(int32_t, int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_CreateFile_IMG(int32_t, int32_t, std::string_view, int32_t) {
  not_installed();
}
int32_t NotInstalledGx::Std_Create_IPJ(int32_t) { not_installed(); }
void NotInstalledGx::Std_GetIPJ_IMG(int32_t, int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_IGetName_IPJ(int32_t, int32_t, int32_t, std::string&, int32_t) {
  not_installed();
}
void NotInstalledGx::Std_Destroy_IPJ(int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_Destroy_IMG(int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_UnLockSymb_DB(int32_t, int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_Destroy_VV(int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_Destroy_DB(int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_Open_DB(int32_t, std::string_view, std::string_view, std::string_view) {
  not_installed();
}
int32_t NotInstalledGx::Std_iCanOpen_DB(int32_t, std::string_view, std::string_view,
                                        std::string_view) {
  not_installed();
}

int32_t NotInstalledGx::Std_iCheckError_SYS(int32_t) { not_installed(); }
void NotInstalledGx::Std_LockSymb_DB(int32_t, int32_t, int32_t, int32_t, int32_t) {
  not_installed();
}
int32_t NotInstalledGx::Std_CreateExt_VV(int32_t, int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_CreateExt_VA(int32_t, int32_t, int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_Destroy_VA(int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_iGetInt_LST(int32_t, int32_t, int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_GetChanVV_DB(int32_t, int32_t, int32_t, int32_t, int32_t) {
  not_installed();
}
void NotInstalledGx::Std_GetChanVA_DB(int32_t, int32_t, int32_t, int32_t, int32_t) {
  not_installed();
}
void NotInstalledGx::Std_GetVV_VA(int32_t, int32_t, int32_t, int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_iLength_VV(int32_t, int32_t) { not_installed(); }
// Nothing to initialise here; the session that follows reports the missing API.
void NotInstalledGx::Std_OleAlreadyInitialized_GEO() {}
void NotInstalledGx::Std_GetInfo_IMG(int32_t, int32_t, double&, double&, double&, double&,
                                     double&) {
  not_installed();
}
void NotInstalledGx::Std_SetInfo_IMG(int32_t, int32_t, double, double, double, double, double) {
  not_installed();
}
void NotInstalledGx::Std_SetIPJ_IMG(int32_t, int32_t, int32_t) { not_installed(); }
void NotInstalledGx::Std_SetGXF_IPJ(int32_t, int32_t, std::string_view, std::string_view,
                                    std::string_view, std::string_view, std::string_view) {
  not_installed();
}
void NotInstalledGx::Std_IGetESRI_IPJ(int32_t, int32_t, std::string&, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_Create_META(int32_t) { not_installed(); }
void NotInstalledGx::Std_GetMETA_DB(int32_t, int32_t, int32_t) { not_installed(); }
int32_t NotInstalledGx::Std_ResolveUMN_META(int32_t, int32_t, std::string_view) { not_installed(); }
int32_t NotInstalledGx::Std_IGetAttribString_META(int32_t, int32_t, int32_t, int32_t, std::string&,
                                                  int32_t) {
  not_installed();
}
void NotInstalledGx::Std_Destroy_META(int32_t, int32_t) { not_installed(); }

GxApi& current_gx() { return *installed(); }

std::shared_ptr<GxApi> install_gx(std::shared_ptr<GxApi> api) {
  auto previous = installed();
  installed() = api ? std::move(api) : std::make_shared<NotInstalledGx>();
  return previous;
}

GxSessionState& gx_state() {
  static GxSessionState state;
  return state;
}

void reset_gx_state() { gx_state() = GxSessionState{}; }

}  // namespace kestrine::gx
