// One input file is imported whole or not at all: its registration, the nodes made for
// it, its readings and its audit row are committed together, so that no other program
// sees part of a file and a failure leaves nothing of it behind.
#pragma once

#include "db/survey_database.h"

#include "dao/transaction.h"

#include <cstdint>
#include <optional>

namespace orvex::import {

class FileImportTransaction {
 public:
  explicit FileImportTransaction(db::SurveyDatabase& survey);
  // Without commit(): rolls the file back, then brings the open recordsets and the
  // reading index back to the rows the database holds.
  ~FileImportTransaction();
  FileImportTransaction(const FileImportTransaction&) = delete;
  FileImportTransaction& operator=(const FileImportTransaction&) = delete;

  // Raises the engine's error when the commit cannot be made (the file then rolls back).
  void commit();

 private:
  db::SurveyDatabase& survey_;
  std::optional<kestrine::dao::Transaction> transaction_;
  bool committed_ = false;
};

}  // namespace orvex::import
