/*
 * Fills Machine with the hashed device identifier whenever a message is constructed.
 */
#include "framework/data_base.h"

#include "framework/common_tool.h"

namespace KRGame::Base {

DataBase::DataBase() : Machine(VURovev::Common::CommonTool::GetMachineID()) {}

}  // namespace KRGame::Base
