#pragma once
// Which ticket window a newcomer joins: the shortest queue, ties to the lower window number.
// With one window on show everyone joins window 1; with two, window 3 is never chosen.
#include <string>

struct TicketWindowChoice {
  int window = 1;       // 1 to 3
  std::string logLine;  // the line the three-window choice writes, empty otherwise
};

// windowsOnShow is the office's window count (0 before its first row counts as three);
// queue1..queue3 the lengths of the windows' queues.
TicketWindowChoice chooseTicketWindow(int windowsOnShow, size_t queue1, size_t queue2, size_t queue3);
