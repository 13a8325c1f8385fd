#pragma once
// The import jobs that make the game's shipped table assets from its workbooks: which sheet of
// which workbook becomes which asset under Resources/Release/.
#include <vector>

#include "tools/lib/table_import.h"

namespace tools {

// The sheets' first two rows are the designers' headers (labels, then field names).
inline constexpr int kShippedFirstDataRow = 2;

const std::vector<ImportJob>& shippedImportJobs();

}  // namespace tools
