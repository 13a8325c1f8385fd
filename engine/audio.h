#pragma once
// Sound: clips addressed by resource path, sources that play them, and an output that hears what
// the sources do. A clip's length comes from the clip manifest (Audio/manifest.json,
// { "Audio/BtnClick": 0.2, ... }), so a source knows when it has finished without decoding
// anything; the output is a null device until a front-end plays real sound.
//
// Time: a source plays in game time (the world's scaled clock) from the frame after play() on,
// so a 1 s clip played in frame N still plays in frame N + 59 and has ended in frame N + 60.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"

namespace engine {

class Assets;
class World;

struct AudioClip {
  std::string path;  // the clip's key, "Audio/BtnClick"
  float length = 0;  // seconds
};

// Clip key -> length in seconds.
using ClipManifest = std::map<std::string, float, std::less<>>;

// What a source tells the output. Volumes are the source's effective volume (0 when muted, times
// the one-shot's scale); the global volume travels on its own event with a null source.
struct AudioEvent {
  enum class Kind { Play, PlayOneShot, Stop, Pause, Resume, Volume, GlobalVolume };
  Kind kind = Kind::Play;
  SlotId source;
  std::string clip;
  float volume = 1;
  bool loop = false;
  float pitch = 1;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void handle(const AudioEvent& event) = 0;
};

// Hears nothing: the headless default.
class NullOutput final : public AudioOutput {
 public:
  void handle(const AudioEvent&) override {}
};

// Keeps every event, for tests.
class RecordingOutput final : public AudioOutput {
 public:
  void handle(const AudioEvent& event) override { events_.push_back(event); }
  const std::vector<AudioEvent>& events() const { return events_; }
  // How many events of that kind (for that clip, when one is given).
  size_t count(AudioEvent::Kind kind, std::string_view clip = {}) const;
  void clear() { events_.clear(); }

 private:
  std::vector<AudioEvent> events_;
};

// The world's sound service: the output, the global volume, the manifest and the clips loaded
// from it.
class Audio {
 public:
  static constexpr std::string_view kManifestPath = "Audio/manifest";

  explicit Audio(World& world);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // "Assets/Resources/Audio/BGM.mp3", "Audio/BGM.mp3" and "Audio/BGM" all name "Audio/BGM".
  static std::string clipKey(std::string_view path);
  // The same key as a view into the path (or, for a path with backslashes, into scratch).
  static std::string_view clipKey(std::string_view path, std::string& scratch);
  // Checks a manifest and returns it by clip key; throws AssetError naming the file and entry.
  static ClipManifest parseManifest(const nlohmann::json& manifest, std::string_view source);
  // The shipped manifest through an asset store, for validators; throws AssetError.
  static ClipManifest loadManifestOrThrow(Assets& assets);

  // The clip of that path, or null when the manifest does not list it (logged once per path).
  std::shared_ptr<const AudioClip> clip(std::string_view path);
  bool hasClip(std::string_view path);
  // Whether a clip is held in the cache; release drops it (sources keep theirs). A clip asked for
  // again after a release is the same clip object, made once: only whether it is held changes.
  bool isLoaded(std::string_view path) const;
  void release(std::string_view path);

  AudioOutput& output() { return *output_; }
  // Hands the output one event, built in storage kept from event to event (a clip's name is
  // copied into the same string each time).
  void send(AudioEvent::Kind kind, SlotId source, std::string_view clip, float volume, bool loop, float pitch);
  void setOutput(std::unique_ptr<AudioOutput> output);
  template <class T, class... Args>
  T& useOutput(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *made;
    setOutput(std::move(made));
    return ref;
  }

  // The volume of everything heard, 0 to 1 (the settings pop-up's "all sound").
  float globalVolume() const { return globalVolume_; }
  void setGlobalVolume(float volume);

 private:
  const ClipManifest& manifest();

  World& world_;
  std::unique_ptr<Assets> ownAssets_;  // when the world has no asset store
  std::unique_ptr<AudioOutput> output_;
  bool manifestLoaded_ = false;
  ClipManifest manifest_;
  struct Held {
    std::shared_ptr<const AudioClip> clip;
    bool held = false;
  };
  std::map<std::string, Held, std::less<>> cache_;
  std::vector<std::string> missingLogged_;
  AudioEvent event_;
  float globalVolume_ = 1;
};

// A sound source on a scene object. Template fields: "clip" (path), "volume", "loop", "mute",
// "pitch", "playOnAwake" (plays the clip when enabled; on by default).
class AudioSource : public Component, public VolumeTarget {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Giving a source another clip stops what it plays from the old one.
  void setClip(std::shared_ptr<const AudioClip> clip);
  void setClip(std::string_view path);

  float volume() const override { return volume_; }
  void setVolume(float volume) override;  // clamped to 0..1
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void setMute(bool mute);
  float pitch() const { return pitch_; }
  void setPitch(float pitch);  // clamped to 0.1..3; a higher pitch ends the clip sooner
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Plays the clip from its start (again, when it already plays).
  void play();
  // Ends the clip and every one-shot.
  void stop();
  void pause();
  void unPause();
  // Plays a clip over whatever the source plays, at volume times volumeScale; not looped.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

  // True while the clip or a one-shot plays and the source is not paused. A looped clip plays
  // until stopped; any other ends after its length.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip (within the current loop), 0 when it does not play.
  float time() const;

 protected:
  void onEnable() override;
  void onDisable() override;
  void readFields(const TemplateFields& fields) override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double startedAt = 0;  // world time at which position 0 was (shifted by pauses and pitch)
    float scale = 1;
    bool loop = false;
  };
  double now() const;
  double position(const Voice& v) const;
  bool active(const Voice& v) const;
  void prune();
  void resumeClock();  // ends a pause, moving every voice on by its length
  void emit(AudioEvent::Kind kind, const AudioClip* clip = nullptr, float volumeScale = 1);
  float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  float pitch_ = 1;
  bool playOnAwake_ = true;
  bool hasMain_ = false;
  Voice main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  double pausedAt_ = 0;
};

}  // namespace engine
