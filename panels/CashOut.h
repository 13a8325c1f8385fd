#pragma once
// The ATM cash-out pop-up (`Newui_ATM2`), opened by a tap on the ATM's cash-out spot. It shows the
// gold waiting in the ATM as it was when the pop-up opened; collecting adds that gold (read at the
// press) to the player's, empties the ATM, counts the cash-out and the gold earned, sends ten
// coins from the ATM to the gold counter one every 0.15 s, and closes the pop-up. The double
// collects twice the gold after a rewarded ad (at once with ads off).
//
// Each collect flies its own ten coins: a second collect while an earlier flight runs counts and
// removes only its own.
//
// Template fields beyond the panel's: "CANdUBLE", "tmpaddChange" (buttons), "tmpShowMoney" (text).
#include <memory>
#include <vector>

#include "engine/object.h"
#include "panels/FacilityPanel.h"
#include "panels/PageParts.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Newui_ATM2 : public FacilityPanel {
 public:
  engine::Ref<engine::Button> CANdUBLE, tmpaddChange;
  engine::Ref<engine::Text> tmpShowMoney;

  Newui_ATM2() : FacilityPanel(Style::CashOut) {}

  void ShowME() override;
  void AddMange();
  void CanPlaying();
  // Coins still waiting to fly, over every flight.
  int coinsWaiting() const;
  bool adOutstanding() const { return ad_.outstanding(); }

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void update() override;

 private:
  struct Flight {
    std::vector<engine::ObjectRef> money;
    int Number = 0;
  };
  void collect(int times);
  static void OutMoney(const std::shared_ptr<Flight>& flight);
  std::vector<std::weak_ptr<Flight>> flights_;
  panels::AdGuard ad_;
};
