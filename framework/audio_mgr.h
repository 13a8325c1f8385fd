#pragma once
// Plays clips by asset path on a pool of sound sources kept on the manager's own object "AudioMgr".
// A clip is loaded on its first play and kept while any source is assigned to it; a source is
// reused once it is silent (first silent one in creation order), and the pool grows only while
// every source is busy. Each volume group (music, effects) has one volume. A clip played before
// is found again by its path without building a string, so playing a sound allocates nothing
// once every clip has played once.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "framework/btn_audio_type.h"

namespace engine {
class Assets;
}

namespace VURovev::Common {

class AudioMgr : public engine::Component {
 public:
  enum class PlayType { OnlyOne = 0, NoLimit = 1, OnShot = 2 };
  enum class AudioType { back = 0, effect = 1 };

  // One pooled source.
  struct MAudioSource {
    std::string clipName;
    AudioType aType = AudioType::back;
    engine::Ref<engine::AudioSource> mAS;
    bool IsPlay() const;
  };

  // Makes the object "AudioMgr" in the current world with the manager on it. Clips load through
  // the world's sound service, which reads the world's asset store.
  static AudioMgr* Create();
  static AudioMgr* Create(engine::Assets& assets);
  void Init(engine::Assets& assets) { assets_ = &assets; }

  const std::string& CurrBackMusic() const { return currBackMusic_; }
  void SetCurrBackMusic(std::string name) { currBackMusic_ = std::move(name); }

  // A clip that cannot be loaded is logged on the audio channel and plays nothing.
  void Play(std::string_view name, bool loop, PlayType type, AudioType aType);
  // Fades every playing source of the clip to silence over Fadeout seconds, then stops it.
  void Stop(std::string_view name, float Fadeout);
  // The kind's sound once, as an effect that may overlap others.
  void PlayBtnEffect(BtnAudioType type);
  static const char* BtnClip(BtnAudioType type);  // null for an unknown kind

  void SetVoice(AudioType type, float v);
  float GetVoice(AudioType type);

  std::shared_ptr<const engine::AudioClip> GetAC(std::string_view name);
  MAudioSource* GetAS(std::string_view name, PlayType type, AudioType aType);
  // The sources assigned to the clip, or null when it never played.
  const std::vector<MAudioSource*>* GetAllAS(std::string_view name) const;

  // Forgets every silent source (its engine component stays) and releases clips left unassigned.
  void ClearNoUse();
  // Releases every clip, forgets everything and destroys the manager's object.
  void DestroyAll();

  size_t SourceCount() const { return asList.size(); }
  MAudioSource* SourceAt(size_t index) const { return index < asList.size() ? asList[index].get() : nullptr; }
  bool IsLoaded(std::string_view name) const;

 private:
  void unassign(MAudioSource& source);
  void releaseIfUnused(std::string_view clipName);
  engine::Audio& audio() const;

  std::string currBackMusic_;
  std::map<AudioType, float> voiceDic;
  // Entries of clips played once stay (with an empty list or a null clip) so that playing the
  // clip again finds them rather than making them anew.
  std::map<std::string, std::vector<MAudioSource*>, std::less<>> asDic;
  std::map<std::string, AudioType, std::less<>> name2Type;
  std::map<AudioType, std::vector<MAudioSource*>> audioTypeDic;
  std::vector<std::unique_ptr<MAudioSource>> asList;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> audioDic;  // null: released
  engine::Assets* assets_ = nullptr;
};

}  // namespace VURovev::Common
