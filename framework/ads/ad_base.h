#pragma once
// An ad object: one ad unit of one network, bound to one entry of the network's ad unit table.
// It keeps a load state and a play state, times out loads, reloads itself half a second after a
// close, keeps banners and native ads fresh while they are shown, and reports statistics to its
// manager (0 load started, 1 load succeeded, 2 play started, 3 play reported without error).
//
// A network's class for a kind derives from the kind's class here, implements __LoadInner and
// __PlayInner, and reports back with the Report* operations, from any thread: each report is
// handed to the main thread (at once when made there) and changes the state only there. Load
// results reach the rule at once; play results pass through the main-thread queue.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "framework/ads/ad_types.h"

namespace VURovev::AD {

class ADMgr;

// Real time (since start-up, runs whatever the game does) and game time (the scaled clock) of
// the current world; 0 without one.
double ADRealtime();
double ADGameTime();

// Delayed actions counted in frames or in seconds of game time.
class DalayDo {
 public:
  struct DoItem {
    int type = 0;  // 0 frames, 1 seconds
    std::function<void()> OnDo;
    double float0 = 0;  // game time when a seconds item is due
    int int0 = 0;       // frames counted so far
    int int1 = 0;       // frames to wait
  };
  void DoFrame(int f, std::function<void()> a);
  void DoSecond(float s, std::function<void()> a);
  void OnUpdata();
  size_t Count() const { return items.size(); }

 private:
  std::vector<DoItem> items;
};

class ADBase : public std::enable_shared_from_this<ADBase> {
 public:
  enum class LoadStateTypt { NoFile = 0, Loading = 1, LoadOver = 2 };
  enum class PlayStateTypt { NoPlay = 0, Playing = 1 };

  static constexpr float LoadOutTime = 600;
  // The load error reported when a load has not ended within LoadOutTime.
  static constexpr const char* kLoadTimedOut = "load timed out";

  virtual ~ADBase() = default;

  std::unique_ptr<DalayDo> dalaydo;
  std::function<void(const std::string& error)> OnResult;
  std::function<void(ADBase& ad, const std::string& error)> OnLoadOverCall;

  void Init(ADType type) { type_ = type; }
  ADType Type() const { return type_; }
  const std::string& Id() const { return unitId_; }
  bool CanPlay() const { return loadstate == LoadStateTypt::LoadOver; }
  bool IsPlaying() const { return playstate == PlayStateTypt::Playing; }
  LoadStateTypt LoadState() const { return loadstate; }
  ADMgr* Manager() const { return m_mgr; }

  void Load();
  void Play();
  // Marks the object for unloading: its manager unloads it in its next update.
  void Unload() { __clear = true; }
  bool MarkedForUnload() const { return __clear; }

  // What a network reports; callable from any thread.
  void ReportLoadOver(std::string error);
  void ReportShow();
  void ReportShowFail(std::string error);
  void ReportClose();

  // Set by the manager that makes the object.
  void Bind(ADMgr* mgr, ADConfig::ADStruct* cfg);
  // The manager is going: the object keeps its unit id but reports nothing further to it.
  void Detach();

  virtual void __OnLoad();
  virtual void __OnLoadBefore() {}
  virtual void __OnUpdate();
  virtual void __OnUnLoad();

 protected:
  virtual void __LoadInner() = 0;
  virtual void __PlayInner() = 0;
  virtual void OnLoadOver(const std::string& error);
  virtual void OnClose();
  virtual void OnShow() {}
  virtual void OnShowFail(const std::string& error);
  void __SendResult(const std::string& error);
  void SendStatistic(int state);
  // Runs `fn` on this object on the main thread (now, when already there), unless it is gone.
  void onMainThread(std::function<void(ADBase&)> fn);

  ADMgr* m_mgr = nullptr;
  ADConfig::ADStruct* m_cfg = nullptr;
  std::string unitId_;
  LoadStateTypt loadstate = LoadStateTypt::NoFile;
  PlayStateTypt playstate = PlayStateTypt::NoPlay;
  double loadTimer = 0;
  ADType type_ = ADType::None;
  bool __clear = false;
};

class ADRewardedVideo : public ADBase {
 public:
  // The network grants the reward (before the close).
  void PlayResult(bool complete);

 protected:
  void OnClose() override;
  bool _complete = false;
};

class ADInterstitialVideo : public ADBase {
 protected:
  void OnClose() override;
};

class ADInterstitial : public ADBase {
 public:
  void PlayResult(bool complete);

 protected:
  void OnClose() override;
  bool _complete = false;
};

// Banners and native ads stay on screen until closed, loading a successor in the first frame
// after they are shown and then minSwithDur seconds after every successful load.
class ADRefreshing : public ADBase {
 public:
  float minSwithDur = 10;
  void __OnUpdate() override;
  virtual void RefreshAD() { Play(); }
  void Close() { OnClose(); }

 protected:
  void OnLoadOver(const std::string& error) override;
  void OnClose() override;
  void OnShow() override;
  double swithTimer = 0;
};

class ADNative : public ADRefreshing {
 public:
  engine::ObjectRef windowParent;  // where the ad is shown; set by its wrapper before each play
};

class ADBanner : public ADRefreshing {};

}  // namespace VURovev::AD
