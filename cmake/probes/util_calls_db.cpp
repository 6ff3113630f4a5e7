// Built only by the layering test: code of the utility layer that uses the database
// layer above it, which the utility layer does not declare. Its link must fail.
#include "db/survey_database.h"

void orvexdb_layering_probe() { orvex::db::reset_survey_database(); }
