#pragma once
// The ATM: every few seconds it adds a fixed amount of gold to its stored balance, up to a
// ceiling, and it adds what it would have collected while the game was closed. Its level picks
// the row of the ATM table and its look (1 to 3); AtmShowData draws the balance in digit sprites.
#include <string>
#include <vector>

#include "core/config/facility_rows.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween.h"

class AtmShowData;

class ATMData : public engine::Component {
 public:
  ItemToATM tmpATMData;  // the row in use
  bool hasRow = false;
  engine::Ref<AtmShowData> tmpShow;
  engine::ObjectRef tmpMeFlow;
  engine::ObjectRef One, Two, Three;
  int tmpQ = 0;  // income steps taken; 0 until the income has started

  // Loads the row of the saved level, shows its look and starts the income once.
  void StartMe();
  void SteatMe(int figure);
  void AddNumberCanGo();
  // The running step's timer (for the hall's checks).
  bool accruing() const { return step_.isActive(); }

 protected:
  void start() override;

 private:
  void nextStep();
  engine::TweenRef step_;
  bool catchingUp_ = false;
};

// The balance in digit sprites above the ATM, with the ten-thousands suffix.
class AtmShowData : public engine::Component {
 public:
  std::vector<engine::ObjectRef> One;  // digit objects, at least four
  engine::ObjectRef five;              // the "万" suffix
  std::vector<std::string> Number;     // sprites of the digits 0 to 9
  std::string tmpMeGold;
  std::vector<char> tmpOne;

  // Redraws the balance. Under 5 digits as it is; 5 to 8 digits in ten-thousands with the
  // suffix; 9 or more all nines with the suffix. A negative balance shows 0, and no more digits
  // than there are objects are ever drawn.
  virtual void ShowNumber();

 protected:
  void start() override;
};

// Marks a digit object of the ATM's display.
class atmDiandian : public engine::Component {
 public:
  bool CanSHow = false;
};
