#pragma once
// Each side's track: a row of slots in the level's track template, each holding a plank that is
// hidden until a character carrying wood touches the slot. A laid slot is registered under its
// slot id (its place in the track, written into its name "wood_<id>"), and the side's train runs
// only over registered slots. AllCanShowWood / WoodMain are the player's track and slots,
// AllCanShowWoodAI / WoodMainAI the rival's.
#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/contact_listener.h"
#include "engine/object.h"

class WoodMainBase;

// What the two track managers share: the slot list in track order and the registered slots.
class TrackManagerBase : public engine::Component {
 public:
  std::vector<engine::Ref<WoodMainBase>> allWoodCanGo;
  bool CanGetWood = false;
  std::map<int, engine::Ref<WoodMainBase>> CanGoPlayerWood;

  // Orders the track's slots, names them, pre-lays the first ShowWoodNumber and raises the rest.
  void CanAddMyAllWoodWitherLittleGoShow(int ShowWoodNumber);
  void allDis();
  bool registered(int id) const { return CanGoPlayerWood.count(id) > 0; }
  WoodMainBase* slotAt(int id) const;  // the registered slot of that id, else null
  // Registers the slot under its id; an id already registered keeps its first slot.
  void registerSlot(WoodMainBase& slot);
  int registeredCount() const { return static_cast<int>(CanGoPlayerWood.size()); }
  virtual bool rivalTrack() const = 0;

 protected:
  void awake() override { CanGetWood = false; }
};

class AllCanShowWood : public TrackManagerBase {
 public:
  static AllCanShowWood* ins;
  // The player's train reached its finish: the rival halts and can no longer win, and every
  // remaining slot of the player's track is laid.
  void CanGoAllAddCanGoDis();
  bool rivalTrack() const override { return false; }

 protected:
  void awake() override;
  void onDestroy() override;
};

class AllCanShowWoodAI : public TrackManagerBase {
 public:
  static AllCanShowWoodAI* ins;
  bool rivalTrack() const override { return true; }

 protected:
  void awake() override;
  void onDestroy() override;
};

class WoodMainBase : public engine::Component, public engine::TriggerListener {
 public:
  float CanShow = 0;  // distance from the track manager when the track was prepared
  engine::ObjectRef CanWood;  // the plank
  int CanShowid = 0;          // 2 once pre-laid or laid
  int canshowMeButton = 0;    // 3 where a train starts
  engine::ObjectRef tmpQ;     // who laid it
  int orderKey = 0;           // CanShowsID / CanShowID: the editor order
  engine::Vec3 tmpMePos;      // position when created (the rival's train drives to it)

  // The slot's id, read from its name ("wood_<id>"); kept once the track is prepared.
  int slotId() const;
  void setSlotId(int id);
  bool plankShown() const;
  void CanShowMyAddPlayer(bool CanGo);
  void CanCloseMyPlayer();
  void CanShowMyAddPlayer2();
  virtual bool rivalSlot() const = 0;

 protected:
  void awake() override;
  void readFields(const engine::TemplateFields& fields) override;
  void onTriggerEnter(engine::Collider& other) override;
  TrackManagerBase* manager() const;
  void setColliderEnabled(bool on);

 private:
  int id_ = -1;
};

class WoodMain : public WoodMainBase {
 public:
  bool rivalSlot() const override { return false; }
};

class WoodMainAI : public WoodMainBase {
 public:
  bool rivalSlot() const override { return true; }
};
