#pragma once
// The ATM's gold display lives with the ATM (ATMData.h).
#include "hall/ATMData.h"
