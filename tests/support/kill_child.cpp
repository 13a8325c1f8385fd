/*
 * Forks a child, waits on a pipe for its one-byte signal, then kills it after a random delay and
 * reaps it.
 */
#include "support/kill_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log.h"

namespace test_support {

bool killChildAtRandom(const std::function<void(const std::function<void()>& ready)>& work, int maxMicros,
                       std::mt19937& rng) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(ready[0]);
    engine::log::setConsole(false);
    work([fd = ready[1]] {
      char byte = 1;
      if (write(fd, &byte, 1) != 1) _exit(4);
    });
    _exit(0);
  }
  // With the parent's write end closed, read() returns 0 if the child exits without signalling;
  // otherwise it would block for ever.
  close(ready[1]);
  char byte = 0;
  const ssize_t got = read(ready[0], &byte, 1);
  close(ready[0]);
  if (got == 1) usleep(std::uniform_int_distribution<int>(0, maxMicros)(rng));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return got == 1;
}

}  // namespace test_support
