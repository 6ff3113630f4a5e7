#include "thresholds/user_condition.h"

#include "dao/jet_sql/jet_tokens.h"

#include <algorithm>
#include <exception>

namespace orvex::thresholds {

namespace dao = kestrine::dao;
namespace jet = kestrine::dao::jet;

bool is_threshold_flag(std::string_view chflag) {
  return std::find(kThresholdFlags.begin(), kThresholdFlags.end(), chflag) != kThresholdFlags.end();
}

namespace {

// The problem with the condition's own tokens, empty when there is none.
std::string token_problem(std::string_view condition) {
  jet::Tokens tokens;
  try {
    tokens = jet::tokenize(condition);
  } catch (const std::exception& e) {
    return "The condition is not valid: " + std::string(e.what());
  }
  if (tokens.empty()) return "No condition was given";
  int depth = 0;
  for (const jet::Token& t : tokens) {
    if (t.is_op(";")) return "The condition may hold only one expression, without \";\"";
    if (t.kind == jet::Tok::Param) return "The condition may not hold a \"?\" placeholder";
    if (t.is_op("(")) ++depth;
    if (t.is_op(")") && --depth < 0)
      return "The condition closes a parenthesis that it did not open";
  }
  if (depth != 0) return "The parentheses of the condition do not balance";
  return {};
}

}  // namespace

std::string user_condition_problem(dao::Database& db, std::string_view condition) {
  std::string problem = token_problem(condition);
  if (!problem.empty()) return problem;
  // Compiled on its own, so that what the condition means cannot depend on the text that
  // follows it in the statement.
  dao::LayerState& layer = dao::layer_state();
  const std::string kept = layer.current_sql;
  try {
    db.QueryPlan("SELECT 1 FROM [Readings Data Table] WHERE (" + std::string(condition) + ")");
  } catch (const dao::Error& e) {
    problem = "The condition is not valid: " + e.description();
  } catch (const std::exception& e) {
    problem = "The condition is not valid: " + std::string(e.what());
  }
  layer.current_sql = kept;
  return problem;
}

void require_user_condition(dao::Database& db, std::string_view condition) {
  const std::string problem = user_condition_problem(db, condition);
  if (!problem.empty()) dao::raise(dao::err::SyntaxError, problem);
}

}  // namespace orvex::thresholds
