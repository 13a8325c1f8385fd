/*
 * Picks a ticket window by comparing the queues of the windows on show.
 */
#include "hall/TicketWindowChoice.h"

TicketWindowChoice chooseTicketWindow(int windowsOnShow, size_t queue1, size_t queue2, size_t queue3) {
  TicketWindowChoice c;
  if (windowsOnShow == 1) return c;
  if (windowsOnShow == 2) {
    c.window = queue2 < queue1 ? 2 : 1;
    return c;
  }
  // Equal second and third queues give window 2: lengths 3, 2, 2 pick 2.
  if (queue2 < queue1 || queue3 < queue1) c.window = queue3 < queue2 ? 3 : 2;
  c.logLine = "GetOutDianThree--------------------" + std::to_string(c.window);
  return c;
}
