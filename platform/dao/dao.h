#pragma once
// The survey database layer in one include.
#include "dao/bulk_write.h"
#include "dao/dao_error.h"
#include "dao/dao_value.h"
#include "dao/database.h"
#include "dao/file/database_lock.h"
#include "dao/layer_state.h"
#include "dao/querydefs.h"
#include "dao/recordset/recordset.h"
#include "dao/prepared_write.h"
#include "dao/recordset/row_edit.h"
#include "dao/tabledefs.h"
#include "dao/transaction.h"
