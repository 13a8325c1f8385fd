#pragma once
// Wrappers: one per configured ad, carrying the ad's configuration id and hiding how each kind
// plays and closes. Rules: several wrappers under a rule id; loading a rule loads every ad and
// keeps the first that loads, playing it shows that ad subject to a cool-down. The play helper
// chains rules: the main one first, then each follow-up the caller agrees to.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/ad_base.h"

namespace VURovev::AD {

class ADCenter;
class ADMgr;

class ADOuterwear {
 public:
  virtual ~ADOuterwear() = default;

  int Id = -1;  // -1 while a configuration being loaded has not named it
  ADCenter* adcenter = nullptr;
  ADMgr* admgr = nullptr;
  std::shared_ptr<ADBase> ADPlayer;

  const std::string& ADId() const { return ADPlayer->Id(); }
  ADType Type() const { return ADPlayer->Type(); }
  bool IsPlaying() const { return ADPlayer->IsPlaying(); }
  bool CanPlay() const { return ADPlayer->CanPlay(); }

  virtual void Init(std::shared_ptr<ADBase> ad) { ADPlayer = std::move(ad); }
  virtual void Play() { ADPlayer->Play(); }
  virtual void Close() {}
  virtual void OnUnload() { ADPlayer->Unload(); }

  // The wrapper for a kind; none for None or an unknown kind.
  static std::shared_ptr<ADOuterwear> ForKind(ADType type);
};

class ADOuterwear_RewardedVideo : public ADOuterwear {};
class ADOuterwear_InterstitialVideo : public ADOuterwear {};
class ADOuterwear_Interstitial : public ADOuterwear {};
class ADOuterwear_Native : public ADOuterwear {
 public:
  void Play() override;
  void Close() override;
};
class ADOuterwear_Banner : public ADOuterwear {
 public:
  void Play() override;
  void Close() override;
};

class ADRule {
 public:
  ADRule() = default;
  ~ADRule() { Clear(); }
  ADRule(const ADRule&) = delete;
  ADRule& operator=(const ADRule&) = delete;

  std::function<void(int id, const std::string& error)> OnPlayResult;
  std::function<void(int id, const std::string& error)> OnLoadResult;
  ADCenter* adcenter = nullptr;
  int Id = 0;
  std::vector<std::shared_ptr<ADOuterwear>> Ads;
  float PlayDur = 0;

  void Init();
  void Load();
  void Play();
  void Close();
  void Clear();
  std::shared_ptr<ADOuterwear> GetCanUse() const;
  void OnLoadOverCall(const std::shared_ptr<ADOuterwear>& ado, const std::string& error);
  void OnResult(const std::shared_ptr<ADOuterwear>& ado, const std::string& error);

  bool Loaded() const { return loaded; }
  bool Playing() const { return isPlaying; }
  const std::shared_ptr<ADOuterwear>& Current() const { return cur; }

 private:
  double nextPlayTime = 0;
  bool isPlaying = false;
  bool loaded = true;
  int loadcount = 0;
  std::shared_ptr<ADOuterwear> cur;
};

class ADPlayHelper {
 public:
  // The helper may outlive the center; it then does nothing.
  ADPlayHelper(ADCenter& adcenter, std::vector<int> ruleids);
  ~ADPlayHelper() { Release(); }
  ADPlayHelper(const ADPlayHelper&) = delete;
  ADPlayHelper& operator=(const ADPlayHelper&) = delete;

  std::function<void(const std::string& error)> OnLoad;
  std::function<void(const std::string& error)> OnPlay;
  std::function<bool(int index)> OnCheck;

  void Load();
  void Play();
  void Release();
  bool CheckToPlay(int index) const { return OnCheck ? OnCheck(index) : true; }
  bool Attached() const { return useing; }

  void OnLoadResult(int id, const std::string& error);
  void OnResult(int id, const std::string& error);

 private:
  void OnLoadResult(const std::string& error);
  void OnPlayResult(const std::string& error);

  ADCenter* m_adcenter;
  std::weak_ptr<const int> centerAlive_;
  std::vector<int> m_ruleids;
  bool useing = false;
  int loadHandler_ = 0;
  int resultHandler_ = 0;
};

}  // namespace VURovev::AD
