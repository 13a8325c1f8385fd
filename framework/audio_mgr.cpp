/*
 * Plays clips on pooled sources: Play fetches the clip with GetAC, gets a source from GetAS, then
 * sets it up and starts it. asList owns the sources, while asDic and audioTypeDic hold raw
 * pointers to them by clip path and by volume group. A source must therefore leave both lists
 * before it is given another clip or erased. Once no source is assigned to a clip, releaseIfUnused
 * gives the clip back to the sound service.
 */
#include "framework/audio_mgr.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"

namespace VURovev::Common {

ENGINE_COMPONENT(AudioMgr);

// A source whose engine component is gone counts as silent.
bool AudioMgr::MAudioSource::IsPlay() const {
  engine::AudioSource* s = mAS.get();
  return s && s->isPlaying();
}

AudioMgr* AudioMgr::Create() {
  engine::World* w = engine::World::current();
  if (!w) return nullptr;
  return &w->createObject("AudioMgr").addComponent<AudioMgr>();
}

AudioMgr* AudioMgr::Create(engine::Assets& assets) {
  AudioMgr* m = Create();
  if (m) m->assets_ = &assets;
  return m;
}

engine::Audio& AudioMgr::audio() const { return world().service<engine::Audio>(); }

namespace {
// The entry of that key, made on first use; later uses find it without building a string.
template <class Map>
typename Map::mapped_type& entry(Map& map, std::string_view key) {
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(std::string(key), typename Map::mapped_type{}).first;
  return it->second;
}
}  // namespace

void AudioMgr::Play(std::string_view name, bool loop, PlayType type, AudioType aType) {
  entry(name2Type, name) = aType;
  // The clip comes before the source, so a clip that fails to load takes no source away from
  // another clip.
  std::shared_ptr<const engine::AudioClip> clip = GetAC(name);
  if (!clip) {
    XDebug::LogError("no audio:" + std::string(name), LogHelper::Audio);
    return;
  }
  MAudioSource* source = GetAS(name, type, aType);
  engine::AudioSource* as = source ? source->mAS.get() : nullptr;
  if (!as) return;
  as->setClip(clip);
  as->setLoop(loop);
  if (type == PlayType::OnShot)
    as->playOneShot(clip);
  else
    as->play();
}

// A null entry marks a released clip and is filled again in place. A failed load adds no entry, so
// the next call tries again.
std::shared_ptr<const engine::AudioClip> AudioMgr::GetAC(std::string_view name) {
  auto it = audioDic.find(name);
  if (it != audioDic.end() && it->second) return it->second;
  std::shared_ptr<const engine::AudioClip> clip = audio().clip(name);
  if (!clip) return nullptr;
  if (it != audioDic.end())
    it->second = clip;
  else
    audioDic.emplace(std::string(name), clip);
  return clip;
}

bool AudioMgr::IsLoaded(std::string_view name) const {
  auto it = audioDic.find(name);
  return it != audioDic.end() && it->second;
}

// Finds the lists through the source's clipName and aType, so call it while both still hold the
// old assignment. Emptied lists stay in the maps.
void AudioMgr::unassign(MAudioSource& source) {
  auto drop = [&source](std::vector<MAudioSource*>& list) { std::erase(list, &source); };
  if (auto it = asDic.find(source.clipName); it != asDic.end()) drop(it->second);
  if (auto it = audioTypeDic.find(source.aType); it != audioTypeDic.end()) drop(it->second);
}

// Does nothing while a source is still assigned, so unassign has to come first. The entry is kept
// with a null clip, which also makes a second call harmless.
void AudioMgr::releaseIfUnused(std::string_view clipName) {
  auto it = asDic.find(clipName);
  if (it != asDic.end() && !it->second.empty()) return;
  auto clip = audioDic.find(clipName);
  if (clip == audioDic.end() || !clip->second) return;
  clip->second = nullptr;
  audio().release(clipName);
}

// Returns a source assigned to the clip with its group's volume set, but doesn't start it.
// Example: source A is playing and B is silent after clip x. A NoLimit request for y takes B,
// removes it from x's list, releases x if that list is now empty, and files B under y. Had B been
// playing too, a third source would have been made.
AudioMgr::MAudioSource* AudioMgr::GetAS(std::string_view name, PlayType type, AudioType aType) {
  MAudioSource* source = nullptr;
  if (type == PlayType::OnlyOne) {
    auto it = asDic.find(name);
    if (it != asDic.end() && !it->second.empty()) {
      // OnlyOne takes the clip's first source even if it is playing. The source keeps its own
      // volume group; the aType passed in is not applied.
      source = it->second.front();
      if (engine::AudioSource* as = source->mAS.get()) as->setVolume(GetVoice(source->aType));
      return source;
    }
  }
  for (auto& s : asList)
    if (!s->IsPlay()) {
      source = s.get();
      break;
    }
  if (source) {
    unassign(*source);
    // With the same clip the list may just have become empty, and releasing would drop the very
    // clip about to be played.
    if (source->clipName != name) releaseIfUnused(source->clipName);
  } else {
    auto made = std::make_unique<MAudioSource>();
    auto& as = gameObject().addComponent<engine::AudioSource>();
    as.setPlayOnAwake(false);
    made->mAS = &as;
    source = made.get();
    // Each source is allocated separately, so the raw pointers in the maps stay valid when this
    // vector grows or shifts.
    asList.push_back(std::move(made));
  }
  source->clipName.assign(name);
  source->aType = aType;
  entry(asDic, name).push_back(source);
  audioTypeDic[aType].push_back(source);
  if (engine::AudioSource* as = source->mAS.get()) as->setVolume(GetVoice(aType));
  return source;
}

// A group whose volume was never set starts at 1 and is stored that way.
float AudioMgr::GetVoice(AudioType type) { return voiceDic.try_emplace(type, 1.0f).first->second; }

// Changes playing sources at once. Silent ones get the new volume from GetAS when they are next
// used.
void AudioMgr::SetVoice(AudioType type, float v) {
  voiceDic[type] = v;
  if (auto it = audioTypeDic.find(type); it != audioTypeDic.end())
    for (MAudioSource* s : it->second)
      if (s->IsPlay()) s->mAS->setVolume(v);
}

void AudioMgr::Stop(std::string_view name, float Fadeout) {
  auto it = asDic.find(name);
  if (it == asDic.end()) return;
  for (MAudioSource* s : it->second) {
    if (!s->IsPlay()) continue;
    // The callback holds the Ref and not a raw pointer, because the component may be destroyed
    // during the fade. The fade leaves the volume at 0; GetAS restores it on the next use.
    engine::Ref<engine::AudioSource> as = s->mAS;
    engine::tween::volume(*as.get(), 0, Fadeout).onComplete([as] {
      if (engine::AudioSource* live = as.get()) live->stop();
    });
  }
}

const char* AudioMgr::BtnClip(BtnAudioType type) {
  switch (type) {
    case BtnAudioType::Close: return "Assets/Resources/Audio/BtnClose.mp3";
    case BtnAudioType::Normal: return "Assets/Resources/Audio/BtnClick.mp3";
    case BtnAudioType::Upgrade: return "Assets/Resources/Audio/Upgrade.mp3";
    case BtnAudioType::NotEnough: return "Assets/Resources/Audio/NotEnoughItem.mp3";
    case BtnAudioType::JinBao: return "Assets/Resources/Audio/jingbao.mp3";
    case BtnAudioType::JiaSu: return "Assets/Resources/Audio/_tonvo.mp3";
  }
  return nullptr;
}

void AudioMgr::PlayBtnEffect(BtnAudioType type) {
  if (const char* clip = BtnClip(type)) Play(clip, false, PlayType::NoLimit, AudioType::effect);
}

// An empty list, unlike null, means the clip had sources that have since been reassigned or
// forgotten. The pointer stays valid until DestroyAll and shows later changes.
const std::vector<AudioMgr::MAudioSource*>* AudioMgr::GetAllAS(std::string_view name) const {
  auto it = asDic.find(name);
  return it == asDic.end() ? nullptr : &it->second;
}

void AudioMgr::ClearNoUse() {
  // The index advances only past playing sources, since erasing moves the next source into the
  // current position.
  for (size_t i = 0; i < asList.size();) {
    MAudioSource& s = *asList[i];
    if (s.IsPlay()) {
      ++i;
      continue;
    }
    // Copied because erasing the source destroys its string, and the release must wait until the
    // source is unassigned.
    const std::string clipName = s.clipName;
    unassign(s);
    asList.erase(asList.begin() + static_cast<std::ptrdiff_t>(i));
    releaseIfUnused(clipName);
  }
}

void AudioMgr::DestroyAll() {
  for (auto& [name, clip] : audioDic)
    if (clip) audio().release(name);
  audioDic.clear();
  asDic.clear();
  audioTypeDic.clear();
  name2Type.clear();
  voiceDic.clear();
  asList.clear();
  // Comes last because audio() and world() are reached through this component.
  world().destroy(&gameObject());
}

}  // namespace VURovev::Common
