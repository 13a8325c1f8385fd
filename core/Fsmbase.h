#pragma once
// The base of every character state: enter, stay (once a frame) and exit.
class Fsmbase {
 public:
  virtual ~Fsmbase() = default;
  virtual void OnEnter() {}
  virtual void OnStay() {}
  virtual void OnExit() {}
};
