#pragma once
// The game's balance, as the workbooks under assets/AllExcel/Excel/ hold it. The numbers follow
// a few curves: costs rise by a fifth per level and prices by an eighth, so an upgrade takes a
// minute of play at first and the last ones are long timed jobs; the ticket minimums grow with
// the square of the level from the thresholds at which the hall's features open.
#include <vector>

#include "tools/lib/workbook_content.h"

namespace tools {

std::vector<WorkbookContent> balanceWorkbooks();

}  // namespace tools
