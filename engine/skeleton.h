#pragma once
// Skeletal animation: each skeleton has named clips whose lengths come from a manifest,
// Anim/skeletons.json ({ "GateDoor": { "kaimen": 0.5, "guanmen": 0.5 }, ... }). A
// SkeletonAnimation plays clips on numbered tracks and reports when they complete.
//
//   auto entry = door.setAnimation(0, "kaimen", false);
//   entry.onComplete([](engine::TrackEntry) { ... });
//
// Rules, as skeletal runtimes usually have them:
// - A clip's time counts from the frame after it is set (the component steps in the late step),
//   so a 1 s clip set in frame N completes in frame N + 60.
// - Complete fires when a non-looping clip reaches its end (once; the clip then holds its last
//   pose and stays current), and for a looping clip at the end of every loop.
// - End fires when an entry leaves its track: replaced by setAnimation (queued entries go with
//   it), followed by the next queued entry, or cleared. After its end callbacks the entry's handle
//   reads as gone. Nothing fires when the component itself is destroyed.
// - addAnimation queues a clip after the last one on the track: with a delay of 0 or less it
//   starts when that one completes (a looping one at the end of its current loop), moved earlier
//   by the delay; with a positive delay it starts that many seconds after the previous one
//   starts. On an empty track it plays at once after the delay. Time left over when an entry
//   takes over is carried into it.
// Entry callbacks run before the component's complete handlers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

class Assets;
class World;
class SkeletonAnimation;

// Clip name -> seconds.
using SkeletonClips = std::map<std::string, float, std::less<>>;

// The world's skeletons, read from the manifest on first use.
class SkeletonLibrary {
 public:
  static constexpr std::string_view kManifestPath = "Anim/skeletons";

  explicit SkeletonLibrary(World& world);
  ~SkeletonLibrary();

  // Checks a manifest; throws AssetError naming the file, skeleton and clip.
  static std::map<std::string, SkeletonClips, std::less<>> parse(const nlohmann::json& manifest,
                                                                 std::string_view source);
  static std::map<std::string, SkeletonClips, std::less<>> loadOrThrow(Assets& assets);

  // The skeleton's clips, or null when the manifest has no such skeleton.
  const SkeletonClips* find(std::string_view skeleton);

 private:
  World& world_;
  bool loaded_ = false;
  std::map<std::string, SkeletonClips, std::less<>> skeletons_;
};

namespace detail {
struct TrackEntryData;
}

// A handle to a clip played or queued on a track. Calls on a gone entry do nothing and reads
// return empty values.
class TrackEntry {
 public:
  using Callback = std::function<void(TrackEntry)>;
  TrackEntry() = default;
  bool valid() const { return data() != nullptr; }
  explicit operator bool() const { return valid(); }
  bool operator==(const TrackEntry&) const = default;

  const std::string& clip() const;
  int track() const;
  bool loop() const;
  float duration() const;
  // Seconds played; past the duration for a held or looping clip.
  float trackTime() const;
  // Whether the clip has reached its end at least once.
  bool isComplete() const;
  float timeScale() const;
  TrackEntry& setTimeScale(float scale);  // negative counts as 0
  TrackEntry& onComplete(Callback fn);
  TrackEntry& onEnd(Callback fn);

 private:
  friend class SkeletonAnimation;
  TrackEntry(const SkeletonAnimation* owner, SlotId id);
  detail::TrackEntryData* data() const;
  Ref<SkeletonAnimation> owner_;
  SlotId id_;
};

// Template fields: "skeleton", "timeScale", "animation" (clip played on track 0 from the start),
// "loop" (for that clip), "interface" (true for a character drawn on an interface canvas).
class SkeletonAnimation : public Component {
 public:
  ~SkeletonAnimation() override;

  const std::string& skeleton() const { return skeleton_; }
  void setSkeleton(std::string name);  // clears every track (no callbacks)
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // World-space character or interface character; the same clips and rules either way.
  bool isInterface() const { return interface_; }
  void setInterface(bool on) { interface_ = on; }

  bool hasClip(std::string_view clip) const;
  float clipDuration(std::string_view clip) const;  // 0 when unknown

  // Plays a clip now, ending what the track played. Unknown clips are logged and give an empty
  // handle, leaving the track as it was.
  TrackEntry setAnimation(int track, std::string_view clip, bool loop);
  TrackEntry addAnimation(int track, std::string_view clip, bool loop, float delay = 0);
  void clearTrack(int track);
  void clearTracks();
  // Puts the bones back to their rest pose; clips and tracks are untouched.
  void setToSetupPose() {}

  TrackEntry current(int track) const;
  // The clip the track plays now; empty when none.
  const std::string& currentClip(int track) const;

  // Complete handlers for every entry of every track, until removed.
  int addCompleteHandler(TrackEntry::Callback fn);
  void removeCompleteHandler(int id);

 protected:
  void awake() override;
  void lateUpdate() override;
  void readFields(const TemplateFields& fields) override;

 private:
  friend class TrackEntry;
  using EntryPtr = std::shared_ptr<detail::TrackEntryData>;
  struct Track {
    EntryPtr current;
    std::vector<EntryPtr> queue;
  };
  enum class EventKind { Complete, End };
  struct Event {
    EventKind kind;
    EntryPtr entry;
  };

  const SkeletonClips* clips() const;
  EntryPtr makeEntry(int track, std::string_view clip, bool loop);
  Track* trackAt(int track, bool create);
  void advance(Track& track, double dt, int64_t frame);
  void advanceEntry(const EntryPtr& entry, double dt);
  void endEntry(const EntryPtr& e);
  void drain();

  std::string skeleton_;
  float timeScale_ = 1;
  bool interface_ = false;
  std::string startClip_;
  bool startLoop_ = false;
  std::vector<Track> tracks_;
  SlotTable<detail::TrackEntryData> entries_;
  std::vector<Event> events_;
  bool draining_ = false;
  struct Handler {
    int id;
    TrackEntry::Callback fn;
  };
  std::vector<Handler> completeHandlers_;
  int nextHandler_ = 1;
};

namespace detail {
struct TrackEntryData {
  SlotId id;
  int track = 0;
  std::string clip;
  float duration = 0;
  bool loop = false;
  double time = 0;
  double delay = 0;    // current entry: seconds before its time starts to run
  double startAt = 0;  // queued entry: previous entry's time at which this one takes over
  float timeScale = 1;
  int64_t setFrame = -1;
  bool complete = false;
  bool ended = false;
  std::vector<TrackEntry::Callback> onComplete, onEnd;
};
}  // namespace detail

}  // namespace engine
