/*
 * Works out what is playing from clip lengths and the world's clock, and reports plays, stops,
 * pauses and volume changes to an output as events. Audio turns paths into keys, reads the
 * manifest on first need and hands out one clip object per key. An AudioSource has one main voice
 * and a list of one-shots, each storing the time at which its position was 0, so pauses and pitch
 * changes work by moving that time. A voice that runs out sends no event: it merely stops counting
 * as active and is removed by a later prune.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {

namespace {
// Clip files keep their extension in the game's paths; the manifest does not.
const char* const kAudioExtensions[] = {".mp3", ".wav", ".ogg"};
// Float frame times add up with small errors; a clip that is this close to its end has ended.
constexpr double kEndSlack = 1e-6;
}  // namespace

size_t RecordingOutput::count(AudioEvent::Kind kind, std::string_view clip) const {
  return static_cast<size_t>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
    // The wanted clip goes through clipKey, so a test may name it with its prefix or extension.
    return e.kind == kind && (clip.empty() || e.clip == Audio::clipKey(clip));
  }));
}

Audio::Audio(World& world) : world_(world), output_(std::make_unique<NullOutput>()) {}
Audio::~Audio() = default;

// The view returned points into path or scratch and must not outlive either. scratch is written
// only when the path has backslashes.
std::string_view Audio::clipKey(std::string_view path, std::string& scratch) {
  std::string_view key;
  if (path.find('\\') == std::string_view::npos) {
    key = Assets::trimmed(path);
  } else {
    scratch = Assets::normalize(path);
    key = scratch;
  }
  // Removes one extension at most, and none from a name that is nothing but an extension, so that
  // such a name does not become an empty key.
  for (std::string_view ext : kAudioExtensions)
    if (key.size() > ext.size() && key.ends_with(ext)) {
      key.remove_suffix(ext.size());
      break;
    }
  return key;
}

std::string Audio::clipKey(std::string_view path) {
  std::string scratch;
  return std::string(clipKey(path, scratch));
}

ClipManifest Audio::parseManifest(const nlohmann::json& manifest, std::string_view source) {
  const std::string where(source);
  if (!manifest.is_object()) throw AssetError(where + ": the clip manifest must be an object of clip: seconds");
  ClipManifest out;
  for (const auto& [name, value] : manifest.items()) {
    const std::string entry = where + ": clip \"" + name + "\"";
    // The checks below look at the key, not at the name as written, because the key is what
    // lookups use.
    const std::string key = clipKey(name);
    if (key.empty()) throw AssetError(entry + ": the name is empty");
    if (key.find("..") != std::string::npos) throw AssetError(entry + ": the name may not contain \"..\"");
    if (!value.is_number()) throw AssetError(entry + ": the length must be a number of seconds");
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds <= 0)
      throw AssetError(entry + ": the length must be more than 0 seconds");
    // "Audio/BGM.mp3" and "Audio/BGM" share a key, so listing both is an error and not a silent
    // choice between two lengths.
    if (!out.emplace(key, static_cast<float>(seconds)).second)
      throw AssetError(entry + ": names the same clip as an earlier entry (" + key + ")");
  }
  return out;
}

ClipManifest Audio::loadManifestOrThrow(Assets& assets) {
  auto json = assets.jsonOrThrow(kManifestPath);
  // Only wanted for the error messages: jsonOrThrow has already thrown if the file was missing.
  auto file = assets.locate(kManifestPath);
  return parseManifest(*json, file ? file->string() : std::string(kManifestPath));
}

const ClipManifest& Audio::manifest() {
  if (manifestLoaded_) return manifest_;
  // Set before loading, so that a broken manifest is read and logged once and not again at every
  // lookup.
  manifestLoaded_ = true;
  Assets* assets = world_.assets();
  if (!assets) {
    ownAssets_ = std::make_unique<Assets>();
    assets = ownAssets_.get();
  }
  try {
    manifest_ = loadManifestOrThrow(*assets);
  } catch (const AssetError& e) {
    // A broken manifest silences the game rather than stopping it; every clip reads as missing.
    log::error(std::string("audio: ") + e.what());
    manifest_.clear();
  }
  return manifest_;
}

std::shared_ptr<const AudioClip> Audio::clip(std::string_view path) {
  std::string scratch;
  const std::string_view key = clipKey(path, scratch);
  if (auto it = cache_.find(key); it != cache_.end()) {
    // An entry that was released is marked held again, and the caller gets the same object as
    // before.
    it->second.held = true;
    return it->second.clip;
  }
  const auto& m = manifest();
  auto found = m.find(key);
  if (found == m.end()) {
    // Logged once: a missing clip asked for every frame would flood the log.
    if (std::find(missingLogged_.begin(), missingLogged_.end(), key) == missingLogged_.end()) {
      missingLogged_.emplace_back(key);
      log::warning("audio: no clip " + std::string(path) + " in the clip manifest");
    }
    return nullptr;
  }
  // The key is copied because it is a view into the caller's path or into scratch.
  auto made = std::make_shared<const AudioClip>(AudioClip{std::string(key), found->second});
  cache_.emplace(std::string(key), Held{made, true});
  return made;
}

bool Audio::hasClip(std::string_view path) {
  std::string scratch;
  // Reads the manifest if needed, but neither creates the clip nor marks it held.
  return manifest().count(clipKey(path, scratch)) > 0;
}

bool Audio::isLoaded(std::string_view path) const {
  std::string scratch;
  auto it = cache_.find(clipKey(path, scratch));
  return it != cache_.end() && it->second.held;
}

void Audio::release(std::string_view path) {
  std::string scratch;
  // The entry itself stays, so a clip has the same address after a release. AudioSource::setClip
  // compares addresses and would otherwise take it for another clip and stop the sound.
  if (auto it = cache_.find(clipKey(path, scratch)); it != cache_.end()) it->second.held = false;
}

void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
  // Null is replaced by a NullOutput, so output_ is never null and send needs no check.
  output_ = output ? std::move(output) : std::make_unique<NullOutput>();
}

void Audio::send(AudioEvent::Kind kind, SlotId source, std::string_view clip, float volume, bool loop, float pitch) {
  event_.kind = kind;
  event_.source = source;
  event_.clip.assign(clip);
  event_.volume = volume;
  event_.loop = loop;
  event_.pitch = pitch;
  // event_ is overwritten by the next send, so an output that wants to keep an event must copy it,
  // as RecordingOutput does.
  output_->handle(event_);
}

void Audio::setGlobalVolume(float volume) {
  // std::clamp would let NaN through; NaN and infinities become 0 here.
  globalVolume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  send(AudioEvent::Kind::GlobalVolume, SlotId{}, {}, globalVolume_, false, 1);
}

// --- AudioSource ---

double AudioSource::now() const { return world().time(); }

double AudioSource::position(const Voice& v) const {
  // With startedAt 10, a clock at 12 and pitch 1.5 the position is 3 seconds. During a pause
  // pausedAt_ stands in for the clock, which freezes the position.
  return ((paused_ ? pausedAt_ : now()) - v.startedAt) * pitch_;
}

bool AudioSource::active(const Voice& v) const {
  if (!v.clip) return false;
  // A looped voice never ends by itself. For a 1 s clip, a position of 0.9999999 plus the slack
  // passes 1, so the clip has ended even though the summed frame times fell just short.
  return v.loop || position(v) + kEndSlack < v.clip->length;
}

// Voices of a paused source survive this, since their positions stand still.
void AudioSource::prune() {
  if (hasMain_ && !active(main_)) hasMain_ = false;
  std::erase_if(oneShots_, [this](const Voice& v) { return !active(v); });
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (hasMain_ && active(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return active(v); });
}

float AudioSource::time() const {
  if (!hasMain_ || !active(main_)) return 0;
  double pos = position(main_);
  // Position 2.5 in a looped 1 s clip reads as 0.5.
  if (main_.loop) pos = std::fmod(pos, static_cast<double>(main_.clip->length));
  return static_cast<float>(pos);
}

void AudioSource::emit(AudioEvent::Kind kind, const AudioClip* clip, float volumeScale) {
  // Stops may come while the world shuts down; never create the service for them.
  Audio* audio = world().findService<Audio>();
  if (!audio) return;
  audio->send(kind, id(), clip ? std::string_view(clip->path) : std::string_view(), effectiveVolume() * volumeScale,
              kind == AudioEvent::Kind::Play && loop_, pitch_);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  if (hasMain_) {
    // A clip that has already run out needs no Stop event. The event is sent while clip_ is still
    // the old clip, so it names the one that ends. One-shots are left in the list.
    const bool wasHeard = active(main_);
    hasMain_ = false;
    if (wasHeard) emit(AudioEvent::Kind::Stop, clip_.get());
  }
  clip_ = std::move(clip);
}

void AudioSource::setClip(std::string_view path) { setClip(world().service<Audio>().clip(path)); }

void AudioSource::setVolume(float volume) {
  const float v = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  // Compares after clamping, so setVolume(5) on a source at full volume sends nothing.
  if (v == volume_) return;
  volume_ = v;
  // A paused source reports the change too, because isPlaying is false for it although its voices
  // can still resume.
  if (isPlaying() || paused_) emit(AudioEvent::Kind::Volume);
}

void AudioSource::setMute(bool mute) {
  if (mute == mute_) return;
  // volume_ is left alone, so unmuting reports the volume set before, or one set while muted.
  mute_ = mute;
  if (isPlaying() || paused_) emit(AudioEvent::Kind::Volume);
}

void AudioSource::setPitch(float pitch) {
  const float p = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.1f, 3.0f);
  if (p == pitch_) return;
  // Keep every voice where it is in its clip; only the rate from here on changes.
  const double t = paused_ ? pausedAt_ : now();
  // For a voice started at 10, at time 14, going from pitch 1 to 2: the new start is 14 - 4 * 1 /
  // 2 = 12, and (14 - 12) * 2 is still 4 seconds into the clip. It needs the old pitch_, so pitch_
  // is assigned only after all voices are moved.
  auto rebase = [&](Voice& v) { v.startedAt = t - (t - v.startedAt) * pitch_ / p; };
  if (hasMain_) rebase(main_);
  for (auto& v : oneShots_) rebase(v);
  pitch_ = p;
}

void AudioSource::resumeClock() {
  if (!paused_) return;
  // Paused at 5 and resumed at 8, a voice started at 4 moves to 7 and is still 1 second in.
  const double shift = now() - pausedAt_;
  if (hasMain_) main_.startedAt += shift;
  for (auto& v : oneShots_) v.startedAt += shift;
  paused_ = false;
}

void AudioSource::play() {
  // Makes sure the service exists, because emit only looks for it and drops the event when there
  // is none.
  world().service<Audio>();
  prune();
  if (!clip_) return;
  // Must come before the new voice is made, or the pause would be added to its start as well.
  resumeClock();
  // The voice takes its own copy of the loop flag, so a later setLoop takes effect at the next
  // play.
  main_ = Voice{clip_, now(), 1, loop_};
  hasMain_ = true;
  emit(AudioEvent::Kind::Play, clip_.get());
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  world().service<Audio>();
  if (!clip) {
    log::warning("audio: a one-shot without a clip on " + gameObject().path());
    return;
  }
  prune();
  // Playing a one-shot ends a pause for the whole source, the main clip included. As in play, this
  // comes first so that the new voice is not shifted.
  if (paused_) unPause();
  // Negative and non-finite scales become 0; there is no upper limit.
  const float scale = std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 0.0f);
  oneShots_.push_back(Voice{clip, now(), scale, false});
  emit(AudioEvent::Kind::PlayOneShot, clip.get(), scale);
}

void AudioSource::stop() {
  // Drops finished voices first, so that a source with nothing left to hear sends no Stop.
  prune();
  const bool heard = hasMain_ || !oneShots_.empty();
  hasMain_ = false;
  oneShots_.clear();
  paused_ = false;
  if (heard) emit(AudioEvent::Kind::Stop, clip_.get());
}

void AudioSource::pause() {
  // A silent source cannot be paused, so pausedAt_ is only set while some voice is active.
  if (paused_ || !isPlaying()) return;
  pausedAt_ = now();
  paused_ = true;
  emit(AudioEvent::Kind::Pause, clip_.get());
}

void AudioSource::unPause() {
  if (!paused_) return;
  resumeClock();
  emit(AudioEvent::Kind::Resume, clip_.get());
}

void AudioSource::onEnable() {
  // onDisable has cleared every voice, so enabling again starts the clip from its beginning.
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::readFields(const TemplateFields& f) {
  std::string path;
  // A path the manifest does not list leaves clip_ null, and play then starts nothing.
  if (f.read("clip", path) && !path.empty()) clip_ = world().service<Audio>().clip(path);
  float v = volume_;
  // Written directly and not through setVolume, so reading a template sends no event.
  if (f.read("volume", v)) volume_ = std::clamp(v, 0.0f, 1.0f);
  f.read("loop", loop_);
  f.read("mute", mute_);
  float p = pitch_;
  if (f.read("pitch", p)) pitch_ = std::clamp(p, 0.1f, 3.0f);
  f.read("playOnAwake", playOnAwake_);
}

ENGINE_COMPONENT(AudioSource);

}  // namespace engine
