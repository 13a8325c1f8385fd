#pragma once
// The rules the game's readers rely on, checked over the whole set of configuration assets:
// every facility level up to the cap has a row, timed rows have a time and a diamond price,
// divisors are not zero, reward ids exist, counts that must agree do agree. Each problem names
// the asset, the row and the field.
#include <string>
#include <vector>

#include "core/config/config_set.h"
#include "core/config/field_list.h"

namespace config {

struct ConfigIssue {
  std::string asset;  // "Release/ATM"
  int row = -1;       // index into dataArray, -1 for the asset as a whole
  std::string rowKey; // "Level 4", "ID 3", or empty
  std::string field;  // "Time", or empty
  std::string message;
  // "Release/ATM: row 4 (Level 4): Time: must not be 0"
  std::string text() const;
};

class ConfigValidationError : public ConfigError {
 public:
  explicit ConfigValidationError(std::vector<ConfigIssue> issues);
  const std::vector<ConfigIssue>& issues() const { return issues_; }

 private:
  std::vector<ConfigIssue> issues_;
};

std::vector<ConfigIssue> validate(const ConfigSet& config);
// Throws ConfigValidationError listing every problem.
void validateOrThrow(const ConfigSet& config);

}  // namespace config
