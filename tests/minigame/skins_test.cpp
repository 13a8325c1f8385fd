// The older skin shop over the skin stage, driven through its buttons as a player would.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "minigame/SkinScreens.h"
#include "minigame/SkinStage.h"
#include "minigame/older_world.h"

namespace {

const std::string kShop = "GameScene/Canvas/Main/SkinShop";

// A world with the skin stage and the shop both open. The stage is opened first because the shop
// shows its previews and moves its camera there, and one step passes before the first press. The
// helpers turn a tab name and a skin id into paths below kShop.
struct ShopWorld : OlderWorld {
  ShopWorld() {
    openSkinStage(*world);
    engine::instantiate("UI/OlderStart/SkinShop", at("GameScene/Canvas/Main"));
    step();
  }
  std::string tab(const char* name) { return kShop + "/" + name; }
  // slot("Train", 2) gives kShop + "/Train/Slots/Slot_2". Ids count from 1.
  std::string slot(const char* tabName, int id) { return tab(tabName) + "/Slots/Slot_" + std::to_string(id); }
  std::string picture(const char* tabName, int id) {
    return at(slot(tabName, id) + "/Picture")->getComponent<engine::Image>()->sprite();
  }
  bool checked(const char* tabName, int id) { return shown(slot(tabName, id) + "/Check"); }
  bool buttonShown(const char* tabName, int id) { return shown(slot(tabName, id) + "/Button"); }
  engine::Text& price(const char* tabName) { return *at(tab(tabName) + "/Price")->getComponent<engine::Text>(); }
  // Gives the name of the model on the stage, or an empty string when there is none, so a
  // comparison fails instead of reading through a null pointer.
  std::string previewed() {
    engine::GameObject* m = LoadShowPeople::ins->tmpPlayer.get();
    return m ? m->name() : "";
  }
};

// Ids count from 1 and rows from 0, so id 3 is row 2. at() rejects an id outside the table.
const PlayerFbx& character(int id) { return GameMain::Ins->tmpPiFuConfig.PlayerFbx.at(id - 1); }

}  // namespace

TEST(SkinShop, AFreshSaveOwnsAndSelectsSkinOneOfEveryKind) {
  ShopWorld w;
  const PiFuConfig& c = GameMain::Ins->tmpPiFuConfig;
  // The order matters: each tab is reached by a button on the one before it, so the rows have to
  // follow the path from Character to Train to Weapon. An owned skin shows its Sprite picture, a
  // locked one its Han picture.
  struct {
    const char* tab;
    const char* toIt;  // the button leading there from the tab before
    std::string owned1, locked2;
  } tabs[] = {{"Character", nullptr, c.PlayerFbx[0].PlayerSprite, c.PlayerFbx[1].PlayerHan},
              {"Train", "Character/ToTrain", c.TrainFbx[0].TrainSprite, c.TrainFbx[1].TrainHan},
              {"Weapon", "Train/ToWeapon", c.WuQiFbx[0].WuQiSprite, c.WuQiFbx[1].WuQiHan}};
  for (auto& t : tabs) {
    if (t.toIt) {
      ASSERT_TRUE(w.press(kShop + "/" + t.toIt));
      w.step();
    }
    ASSERT_TRUE(w.shown(w.tab(t.tab))) << t.tab;
    EXPECT_EQ(w.picture(t.tab, 1), t.owned1) << t.tab;
    EXPECT_TRUE(w.checked(t.tab, 1)) << t.tab;
    EXPECT_FALSE(w.buttonShown(t.tab, 1)) << t.tab;
    // Skin 1 is the selected one and has a check mark in place of a button; the other eight have
    // it the other way round.
    for (int id = 2; id <= 9; ++id) {
      EXPECT_FALSE(w.checked(t.tab, id)) << t.tab << id;
      EXPECT_TRUE(w.buttonShown(t.tab, id)) << t.tab << id;
    }
    EXPECT_EQ(w.picture(t.tab, 2), t.locked2) << t.tab;
    EXPECT_EQ(w.price(t.tab).text(), "已拥有");
  }
}

TEST(SkinShop, TappingALockedSkinShowsItsPriceAndPreviewsIt) {
  ShopWorld w;
  ASSERT_TRUE(w.press(w.slot("Character", 4) + "/Button"));
  // Tapping a locked skin takes the check mark from skin 1 too, although skin 1 stays selected in
  // the save. The marks follow what was tapped, not the stored selection.
  for (int id = 1; id <= 9; ++id) EXPECT_FALSE(w.checked("Character", id)) << id;
  EXPECT_EQ(w.price("Character").text(), std::to_string(character(4).PlayerMoney));
  // The same label holds a price at size 55 or the owned notice at size 40, so the size tells the
  // two apart.
  EXPECT_EQ(w.price("Character").fontSize(), 55);
  EXPECT_EQ(HuoAllData::ShowPlayerID(), 1);  // not selected
  EXPECT_EQ(w.previewed(), "PlayerShow_4");
  // The tapped slot hides its own button, and the slot tapped or selected before gets its button
  // back, so skin 1 can be chosen again.
  EXPECT_FALSE(w.buttonShown("Character", 4));
  EXPECT_TRUE(w.buttonShown("Character", 1));

  // Tapping the owned one selects it again and says so.
  ASSERT_TRUE(w.press(w.slot("Character", 1) + "/Button"));
  EXPECT_TRUE(w.checked("Character", 1));
  EXPECT_EQ(w.price("Character").text(), "已拥有");
  EXPECT_EQ(w.price("Character").fontSize(), 40);
  EXPECT_EQ(w.previewed(), "PlayerShow_1");
}

// ChangeGard adds its argument to the balance, so passing cost minus the current gold sets the
// balance to exactly cost. From there the test goes one below the price, back to it, and up to it
// again after the purchase.
TEST(SkinShop, BuyingPaysGoldSelectsTheSkinAndRefusesWhatIsOwnedOrTooDear) {
  ShopWorld w;
  int cost = character(3).PlayerMoney;
  // With a price of 0 there would be no balance that is one short.
  ASSERT_GT(cost, 0);
  // Nothing is picked yet: buy and advertisement do nothing.
  HuoAllData::ChangeGard(cost - HuoAllData::ShowGard(), true);
  // Calls up to here are left out, so the check below sees just what the two presses caused.
  size_t mark = w.sdk.calls().size();
  ASSERT_TRUE(w.press(w.tab("Character") + "/Buy"));
  ASSERT_TRUE(w.press(w.tab("Character") + "/Ad"));
  EXPECT_EQ(HuoAllData::ShowGard(), cost);
  EXPECT_TRUE(w.eventsSince(mark).empty());

  // One short: refused.
  HuoAllData::ChangeGard(-1, true);
  ASSERT_TRUE(w.press(w.slot("Character", 3) + "/Button"));
  ASSERT_TRUE(w.press(w.tab("Character") + "/Buy"));
  EXPECT_EQ(w.toast(), "金币不足");
  EXPECT_EQ(HuoAllData::ShowPlayer(3), 0);
  EXPECT_EQ(HuoAllData::ShowGard(), cost - 1);

  // Exactly the price: bought, 0 left, selected and checked.
  HuoAllData::ChangeGard(1, true);
  // Slot 3 is still picked from the refused attempt, so Buy works without another tap.
  ASSERT_TRUE(w.press(w.tab("Character") + "/Buy"));
  EXPECT_EQ(HuoAllData::ShowGard(), 0);
  EXPECT_EQ(HuoAllData::ShowPlayer(3), 1);
  EXPECT_EQ(HuoAllData::ShowPlayerID(), 3);
  EXPECT_TRUE(w.checked("Character", 3));
  EXPECT_FALSE(w.checked("Character", 1));
  EXPECT_EQ(w.picture("Character", 3), character(3).PlayerSprite);
  EXPECT_EQ(w.price("Character").text(), "已拥有");

  // Again: already owned, nothing spent.
  HuoAllData::ChangeGard(cost, true);
  // The balance covers the price again, so this refusal can only come from the skin being owned.
  ASSERT_TRUE(w.press(w.tab("Character") + "/Buy"));
  EXPECT_EQ(w.toast(), "已拥有");
  EXPECT_EQ(HuoAllData::ShowGard(), cost);
}

// The skin has to be remembered when the advertisement is requested, since the pick on the tab may
// be gone by the time the reward arrives. The three blocks cover the switch off, the reward given
// and the reward withheld.
TEST(SkinShop, TheAdvertisementGrantsTheSkinPickedWhenItWasAskedFor) {
  // Switch off: granted at once, no analytics at all.
  {
    ShopWorld w;
    GameMain::Ins->GuangGaoKaiGuan = false;
    size_t mark = w.sdk.calls().size();
    ASSERT_TRUE(w.press(w.slot("Character", 5) + "/Button"));
    ASSERT_TRUE(w.press(w.tab("Character") + "/Ad"));
    EXPECT_EQ(HuoAllData::ShowPlayer(5), 1);
    EXPECT_EQ(HuoAllData::ShowPlayerID(), 5);
    EXPECT_TRUE(w.checked("Character", 5));
    EXPECT_TRUE(w.eventsSince(mark).empty());
  }
  // Switch on: no button-click event; the reward reports the role and the skin. The player has
  // left the tab meanwhile (so no slot is picked there), and still gets skin 6.
  {
    ShopWorld w;
    GameMain::Ins->GuangGaoKaiGuan = true;
    size_t mark = w.sdk.calls().size();
    ASSERT_TRUE(w.press(w.slot("Character", 6) + "/Button"));
    ASSERT_TRUE(w.press(w.tab("Character") + "/Ad"));
    // Asking for the advertisement grants nothing yet; the skin comes with the reward.
    EXPECT_EQ(HuoAllData::ShowPlayer(6), 0);
    // Entering a tab clears its pick, so after going to Train and back no character is picked
    // while the advertisement is still pending.
    ASSERT_TRUE(w.press(w.tab("Character") + "/ToTrain"));
    ASSERT_TRUE(w.press(w.tab("Train") + "/ToCharacter"));
    w.watchAd();
    EXPECT_EQ(HuoAllData::ShowPlayer(6), 1);
    EXPECT_EQ(HuoAllData::ShowPlayerID(), 6);
    // A grant that used the cleared pick would have written a flag for skin 0. Its flag still
    // reads -1, the value of one that was never saved.
    EXPECT_EQ(HuoAllData::ShowPlayer(0), -1);
    EXPECT_EQ(w.eventsSince(mark), (std::vector<std::string>{"gt_ad_show:lev=0", "<ad>", "gt_exad_show_end:role=6"}));
  }
  // An advertisement closed without its reward grants nothing.
  {
    ShopWorld w;
    GameMain::Ins->GuangGaoKaiGuan = true;
    ASSERT_TRUE(w.press(w.slot("Character", 7) + "/Button"));
    ASSERT_TRUE(w.press(w.tab("Character") + "/Ad"));
    w.watchAd(false);
    EXPECT_EQ(HuoAllData::ShowPlayer(7), 0);
    EXPECT_EQ(HuoAllData::ShowPlayerID(), 1);
  }
}

// An owned flag reads 1, a locked one 0 and one that was never written -1. Code that merely tested
// for a value other than 0 would take the -1 for owned.
TEST(SkinShop, ASkinWithoutASavedFlagIsNotOwnedOnAnyScreen) {
  ShopWorld w;
  // An older save that never wrote skin 8 of the weapon.
  w.world->prefs()->deleteKey("ShowWuqi_8");
  ASSERT_EQ(HuoAllData::ShowWuqi(8), -1);
  ASSERT_TRUE(w.press(w.tab("Character") + "/ToWeapon"));
  w.step();
  EXPECT_EQ(w.picture("Weapon", 8), GameMain::Ins->tmpPiFuConfig.WuQiFbx[7].WuQiHan);
  ASSERT_TRUE(w.press(w.slot("Weapon", 8) + "/Button"));
  EXPECT_EQ(HuoAllData::ShowWuQIID(), 1);  // tapping does not select it
  EXPECT_FALSE(w.checked("Weapon", 8));
  EXPECT_EQ(w.price("Weapon").fontSize(), 55);
  // And it can be bought.
  HuoAllData::ChangeGard(GameMain::Ins->tmpPiFuConfig.WuQiFbx[7].WuQiMoney, true);
  ASSERT_TRUE(w.press(w.tab("Weapon") + "/Buy"));
  // Buying writes the missing flag, so skin 8 goes from -1 straight to 1.
  EXPECT_EQ(HuoAllData::ShowWuqi(8), 1);
  EXPECT_EQ(HuoAllData::ShowWuQIID(), 8);
}

// Each tab button keeps its own count of uses and redraws the tab it opens from its second use on.
// Character/ToTrain is used first at the start and again at the end, where it redraws;
// Weapon/ToTrain is used once and does not.
TEST(SkinShop, SwitchingTabsMovesTheStageAndRedrawsFromTheSecondUse) {
  ShopWorld w;
  HuoAllData::ChangeTarinID(1);
  ASSERT_TRUE(w.press(w.tab("Character") + "/ToTrain"));
  w.step();
  EXPECT_FALSE(w.shown(w.tab("Character")));
  EXPECT_TRUE(w.shown(w.tab("Train")));
  EXPECT_FALSE(w.shown(w.tab("Weapon")));
  EXPECT_EQ(w.previewed(), "TrainShow_1");
  // Each tab has its own pair of stage lights: 10 and 11 here, 12 and 15 on the weapon tab. The
  // exact comparison also shows that the previous tab's lights went out.
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{10, 11}));
  EXPECT_TRUE(w.shown("GameScene/SkinStage/TrainSetting"));
  engine::GameObject* cam = ShowCamera::ins->TmpMe.get();
  EXPECT_EQ(cam->getComponent<engine::Camera>()->backgroundColor, GameMain::Ins->tmpUIConfig.TrianCol);

  // A locked train skin tapped: skin 1's check mark goes.
  ASSERT_TRUE(w.press(w.slot("Train", 2) + "/Button"));
  EXPECT_FALSE(w.checked("Train", 1));
  // Train -> weapon -> train: the weapon tab's button is used for the first time, no redraw.
  ASSERT_TRUE(w.press(w.tab("Train") + "/ToWeapon"));
  w.step();
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{12, 15}));
  ASSERT_TRUE(w.press(w.tab("Weapon") + "/ToTrain"));
  // Skin 1 is still the selected train, but without a redraw the tab keeps the look it had after
  // the locked skin was tapped.
  EXPECT_FALSE(w.checked("Train", 1));
  EXPECT_EQ(w.price("Train").text(), "已拥有");  // entering a tab clears what was picked
  // Train -> character -> train: the character tab's button is used a second time and redraws.
  ASSERT_TRUE(w.press(w.tab("Train") + "/ToCharacter"));
  ASSERT_TRUE(w.press(w.tab("Character") + "/ToTrain"));
  // The redraw brings back the mark of the stored selection and the button of skin 2, which was
  // hidden when it was tapped.
  EXPECT_TRUE(w.checked("Train", 1));
  EXPECT_TRUE(w.buttonShown("Train", 2));
}

TEST(SkinShop, BackHidesTheShopAndParksTheStageCamera) {
  ShopWorld w;
  // The camera is switched on and another tab opened first, so that the disabled camera and the
  // character background found below are the work of Back.
  ShowCamera::ins->CanShowCamera(true);
  ASSERT_TRUE(w.press(w.tab("Character") + "/ToWeapon"));
  ASSERT_TRUE(w.press(kShop + "/Back"));
  engine::GameObject* cam = ShowCamera::ins->TmpMe.get();
  EXPECT_FALSE(cam->getComponent<engine::Camera>()->enabled());
  EXPECT_EQ(cam->getComponent<engine::Camera>()->backgroundColor, GameMain::Ins->tmpUIConfig.PlayerCol);
  EXPECT_FALSE(w.shown(kShop));
  engine::GameObject* character = w.at(w.tab("Character"));
  EXPECT_TRUE(character->activeSelf());
  // The character tab stays active but is scaled to zero, whereas the other two tabs are
  // deactivated. Code that asks activeSelf() alone would take it for visible.
  EXPECT_EQ(character->transform().localScale(), (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(w.at(w.tab("Train"))->activeSelf());
  EXPECT_FALSE(w.at(w.tab("Weapon"))->activeSelf());
}

// Carries the choices of three tabs through to a match. The three ids differ (3, 2 and 4), so a
// mix-up between the kinds would show in the names of the objects.
TEST(SkinShop, TheNextMatchShowsTheSelectedCharacterTrainAndWeapon) {
  ShopWorld w;
  // With the switch off the Ad button grants its skin at once, so no advertisement has to be
  // watched.
  GameMain::Ins->GuangGaoKaiGuan = false;
  // Character 3 for gold, train 2 and weapon 4 for (switched-off) advertisements.
  HuoAllData::ChangeGard(character(3).PlayerMoney, true);
  ASSERT_TRUE(w.press(w.slot("Character", 3) + "/Button"));
  ASSERT_TRUE(w.press(w.tab("Character") + "/Buy"));
  ASSERT_TRUE(w.press(w.tab("Character") + "/ToTrain"));
  w.step();
  ASSERT_TRUE(w.press(w.slot("Train", 2) + "/Button"));
  ASSERT_TRUE(w.press(w.tab("Train") + "/Ad"));
  ASSERT_TRUE(w.press(w.tab("Train") + "/ToWeapon"));
  w.step();
  ASSERT_TRUE(w.press(w.slot("Weapon", 4) + "/Button"));
  ASSERT_TRUE(w.press(w.tab("Weapon") + "/Ad"));
  ASSERT_TRUE(w.press(kShop + "/Back"));
  EXPECT_EQ(HuoAllData::ShowPlayerID(), 3);
  EXPECT_EQ(HuoAllData::ShowTrainID(), 2);
  EXPECT_EQ(HuoAllData::ShowWuQIID(), 4);

  // The selections are complete before enter(), as the match builds its objects from them.
  ASSERT_TRUE(w.enter());
  w.step(2);
  EXPECT_EQ(w.player().gameObject().name(), "Player_3");
  EXPECT_EQ(w.match().tmpTrain->name(), "TrainHead_2");
  ASSERT_NE(PlayerDao_D::Ins->tmpFuTou.get(), nullptr);
  EXPECT_EQ(PlayerDao_D::Ins->tmpFuTou->name(), "Axe_4");
}

// Calls the purchase directly instead of through the buttons. The cases share one world, so skin
// 3, bought in the first, remains owned and selected in the others.
TEST(SkinShop, ThePurchaseBelowTheShopPaysOnlyForASkinThatExistsAndIsNotOwned) {
  ShopWorld w;
  struct Case {
    const char* what;
    int id;
    int goldShort;  // gold missing from the price
    hall::Outcome outcome;
  };
  // The owned and the unknown skin both get gold beyond the price, so that their refusals cannot
  // come from a lack of it.
  const Case cases[] = {
      {"enough", 3, 0, hall::Outcome::Bought},
      {"one gold short", 4, 1, hall::Outcome::TooPoor},
      {"owned already", 1, 0, hall::Outcome::AtCap},
      {"no such skin", 99, 0, hall::Outcome::Locked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A skin that does not exist may have no usable price; the lower limit of 0 keeps the gold
    // worked out from it from going negative.
    const int price = std::max(skins::price(skins::kCharacter, c.id), 0);
    // For a price of 100, the case that is one short starts with 99 gold and the others with 107.
    // A purchase then leaves 7, which shows that the price was taken and not the whole balance.
    const int gold = c.goldShort ? price - c.goldShort : price + 7;  // the 7 beyond the price stay
    HuoAllData::ChangeGard(gold - HuoAllData::ShowGard(), false);
    // Read anew in each pass, because the first case changes the selection from 1 to 3 and the
    // refused ones must leave it there.
    const int selected = skins::selected(skins::kCharacter);
    const hall::Purchase p = skins::buy(skins::kCharacter, c.id);
    EXPECT_EQ(p.outcome, c.outcome);
    const bool bought = c.outcome == hall::Outcome::Bought;
    EXPECT_EQ(HuoAllData::ShowGard(), bought ? gold - price : gold);
    // Skin 1 is owned from the start, so it stays owned even though buying it is refused.
    EXPECT_EQ(skins::owned(skins::kCharacter, c.id), bought || c.id == 1);
    EXPECT_EQ(skins::selected(skins::kCharacter), bought ? c.id : selected);
  }
}
