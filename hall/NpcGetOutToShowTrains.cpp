// The passenger manager's part in the trains at the platform: a city train that comes back plays
// its arrival, moves in, opens the platform doors, lets a random number of passengers off one a
// second, closes the doors and moves out; trains that come back meanwhile wait their turn.
#include <algorithm>

#include "core/GameMain.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/audio_mgr.h"
#include "hall/AllRoomMain.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/HallFacts.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToChuZhan.h"

namespace {

using Audio = VURovev::Common::AudioMgr;

void playEffect(const char* path) {
  if (GameMain::Ins)
    if (Audio* audio = GameMain::Ins->AudioMgr.get()) audio->Play(path, false, Audio::PlayType::NoLimit, Audio::AudioType::effect);
}

RoomToChuZhan* platform() { return AllRoomMain::ins ? AllRoomMain::ins->tmpChuZhan.get() : nullptr; }

// How many passengers a train lets off: uniform in [first, second).
int trainCount(engine::World& w) {
  // With {2, 6} a train lets off 2 to 5 passengers. A list with one entry, or whose second is not
  // above its first, gives the first as a fixed number, at least 0; an empty list gives 0.
  const auto& n = hall::config().tmpALLDataTOConfig.NpcDaoZhanNumber;
  if (n.size() < 2 || n[1] <= n[0]) return n.empty() ? 0 : std::max(0, n[0]);
  return w.random().range(n[0], n[1]);
}

}  // namespace

void NpcGetOutToShow::CanShowTrain(TrainGoShowData tmpCanGo) { CanShowTrain(tmpCanGo.tmpMeData); }

// A train starts at once only when the platform is free and the queue is empty. Places promised to
// trains already on their way here count as taken, so a newcomer cannot use them up.
void NpcGetOutToShow::CanShowTrain(const ItemGKYangCHneg& city) {
  const long long serial = ++trainSerial_;
  if (trainGo.empty() && CANgOREE) {
    atPlatform_.tmpMeData = city;
    atPlatform_.serial = serial;
    GetTreeGOoUTnPC(atPlatform_);
  } else if (trainGo.size() + trainPlaces_ < kTrainQueue) {
    TrainGoShowData& record = queueTrain();
    record.tmpMeData = city;
    record.serial = serial;
  } else {
    engine::log::info("the platform's queue is full: the train from " + city.CityName + " does not stop");
  }
}

// A spare record still holds the values of its last train, so the caller must set both city and
// serial. Use the reference before the queue changes again.
TrainGoShowData& NpcGetOutToShow::queueTrain() {
  if (spareTrains_.empty()) return trainGo.emplace_back();
  trainGo.push_back(std::move(spareTrains_.back()));
  spareTrains_.pop_back();
  return trainGo.back();
}

// A train that started without queueing has a serial that no entry carries, so nothing is removed
// for it.
void NpcGetOutToShow::dropTrain(long long serial) {
  auto it = std::find_if(trainGo.begin(), trainGo.end(), [&](const TrainGoShowData& r) { return r.serial == serial; });
  if (it == trainGo.end()) return;
  // The record's storage moves to the spares before the queue closes up over its place.
  spareTrains_.push_back(std::move(*it));
  trainGo.erase(it);
}

void NpcGetOutToShow::whenTrainRoom(std::function<bool()> leave) {
  cityTrains_.push_back(std::move(leave));
  letCityTrainsGo();
}

void NpcGetOutToShow::trainComing(TrainGoShowData record) { trainComing(record.tmpMeData); }

// The place reserved by letCityTrainsGo is given back first, or the train would count against
// itself: with one place left and that one reserved for it, it would be turned away.
void NpcGetOutToShow::trainComing(const ItemGKYangCHneg& city) {
  if (trainPlaces_ > 0) --trainPlaces_;
  CanShowTrain(city);
}

void NpcGetOutToShow::trainNotComing() {
  if (trainPlaces_ > 0) --trainPlaces_;
  letCityTrainsGo();
}

void NpcGetOutToShow::letCityTrainsGo() {
  // Each callback is taken off the list before it runs, so one that calls whenTrainRoom again
  // finds the list in order. Its place is reserved before the call, and false from the callback
  // gives it back.
  while (!cityTrains_.empty() && trainGo.size() + trainPlaces_ < kTrainQueue) {
    std::function<bool()> leave = std::move(cityTrains_.front());
    cityTrains_.erase(cityTrains_.begin());
    ++trainPlaces_;
    if (!leave()) --trainPlaces_;
  }
}

// The record is copied because the later steps read atPlatform_ seconds after the caller's
// reference was passed. CANgOREE stays false until the train has gone, which sends newcomers to
// the queue. The doors open about 15 s in: 3 s, 2 s, then 10 s for the move.
void NpcGetOutToShow::GetTreeGOoUTnPC(const TrainGoShowData& record) {
  if (&record != &atPlatform_) atPlatform_ = record;
  playEffect("Assets/Resources/Audio/TrainWhistle_evey60s.mp3");
  CANgOREE = false;
  hall::publish(&HallFacts::trainComing);
  playEffect("Assets/Resources/Audio/TrainCome_Station.mp3");
  engine::Ref<NpcGetOutToShow> self(this);
  engine::tween::delayedCall(&gameObject(), 3.0f, [self] {
    if (!self) return;  // the flow left with the hall
    playEffect("Assets/Resources/Audio/TrainCome_train.mp3");
    engine::tween::delayedCall(&self->gameObject(), 2.0f, [self] {
      if (!self) return;  // the flow left with the hall
      hall::publish(&HallFacts::trainArrived, self->atPlatform_.tmpMeData);
      playEffect("Assets/Resources/Audio/TrainCome_trainStop.mp3");
      if (self) self->TrainArrive();
    });
  });
}

void NpcGetOutToShow::TrainArrive() {
  engine::GameObject* train = Train.get();
  const bool away = !train || (train->transform().localPosition() - One).length() < 1e-4f;
  // While passengers are still getting off, the new number is added to the target: 4 with 3 more
  // becomes 7, and CanShowNpc goes on until 7 are off.
  if (!away && CanShow) {
    tmpQww += trainCount(world());
    return;
  }
  tmpQww = trainCount(world());
  engine::Ref<NpcGetOutToShow> self(this);
  auto arrived = [self] {
    if (!self) return;  // the flow left with the hall
    if (RoomToChuZhan* p = platform()) p->OpenDoor();
    self->CanShowNpc();
  };
  if (train) engine::tween::localMove(*train, Two, 10.0f).onComplete(arrived);
  else engine::tween::delayedCall(&gameObject(), 10.0f, arrived);
}

void NpcGetOutToShow::CanShowNpc() {
  CanShow = true;
  // tmpQww2 counts up to tmpQww, one a second, through a delayed call to this same method: a
  // target of 3 takes three rounds, and the fourth call clears both counters and sends the train
  // off. A target of 0 sends it off at once.
  if (tmpQww2 >= tmpQww) {
    CanShow = false;
    tmpQww = 0;
    tmpQww2 = 0;
    TrainLeave();
    return;
  }
  engine::Ref<NpcGetOutToShow> self(this);
  engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
    NpcGetOutToShow* m = self.get();
    if (!m) return;  // the flow left with the hall
    // Counted even when no passenger can be made, so an empty list or a failed instantiate cannot
    // keep the train at the platform.
    ++m->tmpQww2;
    const auto& people = hall::people().tmpALLNpcToChangKe;
    if (!people.empty()) {
      const auto& path = people[m->world().random().range(0, static_cast<int>(people.size()))];
      if (engine::GameObject* o = hall::instantiate(path, m->tmpPeopleFather.get())) {
        if (m->tmpGetOutDian2) o->transform().setPosition(m->tmpGetOutDian2->transform().position());
        NPCgo_2D& walker = o->addComponent<NPCgo_2D>();
        walker.allDianWei.assign(m->AllcANg1.begin(), m->AllcANg1.end());
        walker.bornTime = m->world().time();
        walker.lastMoveTime = m->world().time();
        ++m->trainPassengersOff;
        walker.GoBick();
      }
    }
    m->CanShowNpc();
  });
}

void NpcGetOutToShow::TrainLeave() {
  playEffect("Assets/Resources/Audio/TrainWhistle_leave.mp3");
  engine::Ref<NpcGetOutToShow> self(this);
  engine::tween::delayedCall(&gameObject(), 2.0f, [self] {
    if (!self) return;  // the flow left with the hall
    playEffect("Assets/Resources/Audio/TrainLeave.mp3");
    engine::tween::delayedCall(&self->gameObject(), 1.5f, [self] {
      NpcGetOutToShow* m = self.get();
      if (!m) return;  // the flow left with the hall
      if (RoomToChuZhan* p = platform()) p->CloseDoor();
      auto gone = [self] {
        NpcGetOutToShow* m = self.get();
        if (!m) return;  // the flow left with the hall
        m->CANgOREE = true;
        ++m->trainsLeft;
        const long long serial = m->atPlatform_.serial;
        m->dropTrain(serial);
        // The next train is copied from the front but its entry stays in the queue; this same step
        // drops it by serial once that train has gone.
        if (!m->trainGo.empty()) {
          engine::log::info("GetTreeGOoUTnPC+++++++++");
          m->GetTreeGOoUTnPC(m->trainGo.front());
        }
        if (m->Train) m->Train->setActive(true);
        m->letCityTrainsGo();
      };
      if (engine::GameObject* train = m->Train.get()) engine::tween::localMove(*train, m->One, 13.0f).onComplete(gone);
      else engine::tween::delayedCall(&m->gameObject(), 13.0f, gone);
    });
  });
}
