#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace glyphora_server {

using SqlValue = std::variant<std::string, std::int64_t>;
using SqlRows = std::vector<std::vector<std::string>>;

// A database connection as the store's logic sees it: statements with "$1, $2, ..." parameters
// (numbered in the order they first appear), every value bound, never spliced into the text.
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  // Runs `sql`; the rows of its result, as text, into `rows` when given. False on an error.
  virtual bool Run(const char* sql, const std::vector<SqlValue>& parameters, SqlRows* rows = nullptr) = 0;
};

}  // namespace glyphora_server
