/*
 * Names the log channels, then activates all 32 mask bits, which takes in the unnamed Audio
 * channel too.
 */
#include "framework/log_helper.h"

#include "framework/xdebug.h"

void LogHelper::Init() {
  XDebug::AddKeyInfo(ZQA, "zqa");
  XDebug::AddKeyInfo(ZQB, "zqb");
  XDebug::AddKeyInfo(ZQC, "zqc");
  XDebug::AddKeyInfo(Net, "net");
  XDebug::AddKeyInfo(CLIENT_HOT, "c_hot");
  XDebug::AddKeyInfo(SYS, "sys");
  XDebug::SetLogActive(ALLLOG);
}

void LogHelper::OnGameOver() { XDebug::SafeReleaseWriteOut(); }
