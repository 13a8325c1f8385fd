#pragma once
// The offline seconds the hall catches up on at start (running upgrades, the ATM's income). They
// are measured against the launch's one network-time read, so a catch-up waits until that read
// has answered or given up; no frame waits for it.
#include <functional>

namespace engine {
class Component;
}

namespace hall {

// The launch's network-time read has answered, failed, or was never asked for.
bool offlineTimeSettled();
// Seconds spent away, never negative; 0 without a heartbeat component.
int offlineSeconds();
// Runs `fn` now when the time is settled, else from a routine of `owner` once it is (the
// routine ends with the owner).
void whenOfflineTimeSettled(engine::Component& owner, std::function<void()> fn);

}  // namespace hall
