/*
 * Plays skeleton clips as timers: it keeps which clip runs on which track and how far it has got.
 * SkeletonLibrary reads the clip lengths from a manifest at the first lookup, and
 * SkeletonAnimation turns a clip name into an entry held as a track's current one or in its queue.
 * lateUpdate() moves the tracks and appends Complete and End events to events_; drain() then runs
 * the callbacks. Tracks and events own the entries, while entries_ maps ids to raw pointers, so an
 * id must be removed before the last owner lets go.
 */
#include "engine/skeleton.h"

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

// Entries come and go with every clip set (a door opening, a clerk serving): the memory of those
// gone is kept for the next ones. Main thread only, like every component.
template <class T>
struct Recycled {
  using value_type = T;
  Recycled() = default;
  template <class U>
  Recycled(const Recycled<U>&) {}  // NOLINT: rebinding, as allocators do
  // One list for each T. std::allocate_shared rebinds the allocator to its own combined block
  // type, so the blocks in a list all have the same size and any of them fits the next request.
  static std::vector<void*>& spare() {
    static auto* kept = new std::vector<void*>();  // never destroyed: entries may outlive statics
    return *kept;
  }
  T* allocate(std::size_t n) {
    if (n == 1 && !spare().empty()) {
      void* p = spare().back();
      spare().pop_back();
      return static_cast<T*>(p);
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    constexpr std::size_t kKept = 256;
    if (n == 1 && spare().size() < kKept) {
      // Reserving the full 256 once means the push below never has to allocate while memory is
      // being released.
      if (spare().capacity() == 0) spare().reserve(kKept);
      spare().push_back(p);
      return;
    }
    std::allocator<T>().deallocate(p, n);
  }
  // The spare list is static, so any instance may release what another one allocated.
  template <class U>
  bool operator==(const Recycled<U>&) const {
    return true;
  }
};
// Float frame times add up with small errors; a clip this close to its end has reached it.
constexpr double kSlack = 1e-6;
// Tracks 0 to 15 are accepted. trackAt() grows the vector up to the number asked for, so this also
// bounds what a mistaken number can allocate.
constexpr int kMaxTracks = 16;
}  // namespace

// --- SkeletonLibrary ---

SkeletonLibrary::SkeletonLibrary(World& world) : world_(world) {}
SkeletonLibrary::~SkeletonLibrary() = default;

// Expects skeleton names mapped to objects of clip lengths, such as {"door": {"open": 0.5}}. The
// first fault throws with the file, skeleton and clip in its message, so a caller gets the whole
// manifest or nothing. A length of 0 is accepted; advanceEntry() has a case for it.
std::map<std::string, SkeletonClips, std::less<>> SkeletonLibrary::parse(const nlohmann::json& manifest,
                                                                         std::string_view source) {
  const std::string file(source);
  if (!manifest.is_object()) throw AssetError(file + ": the skeleton manifest must be an object of skeleton: clips");
  std::map<std::string, SkeletonClips, std::less<>> out;
  for (const auto& [name, clips] : manifest.items()) {
    const std::string where = file + ": skeleton \"" + name + "\"";
    if (name.empty()) throw AssetError(where + ": the name is empty");
    if (!clips.is_object() || clips.empty()) throw AssetError(where + ": must be an object of clip: seconds");
    SkeletonClips parsed;
    for (const auto& [clip, seconds] : clips.items()) {
      const std::string cw = where + ", clip \"" + clip + "\"";
      if (clip.empty()) throw AssetError(cw + ": the name is empty");
      if (!seconds.is_number()) throw AssetError(cw + ": the length must be a number of seconds");
      const double s = seconds.get<double>();
      if (!std::isfinite(s) || s < 0) throw AssetError(cw + ": the length may not be negative");
      parsed.emplace(clip, static_cast<float>(s));
    }
    out.emplace(name, std::move(parsed));
  }
  return out;
}

std::map<std::string, SkeletonClips, std::less<>> SkeletonLibrary::loadOrThrow(Assets& assets) {
  auto json = assets.jsonOrThrow(kManifestPath);
  auto file = assets.locate(kManifestPath);
  return parse(*json, file ? file->string() : std::string(kManifestPath));
}

// Null for an unknown skeleton. The pointer leads into skeletons_, which this function fills once.
const SkeletonClips* SkeletonLibrary::find(std::string_view skeleton) {
  if (!loaded_) {
    // Set before the attempt, so a manifest that fails to load is logged once and not read again
    // at every lookup.
    loaded_ = true;
    std::unique_ptr<Assets> own;
    Assets* assets = world_.assets();
    if (!assets) {
      own = std::make_unique<Assets>();
      assets = own.get();
    }
    try {
      skeletons_ = loadOrThrow(*assets);
    } catch (const AssetError& e) {
      // A broken manifest leaves every skeleton unknown; each use says so.
      log::error(std::string("skeleton: ") + e.what());
      skeletons_.clear();
    }
  }
  auto it = skeletons_.find(skeleton);
  return it == skeletons_.end() ? nullptr : &it->second;
}

// --- TrackEntry ---

TrackEntry::TrackEntry(const SkeletonAnimation* owner, SlotId id) : owner_(owner), id_(id) {}

// Resolves the handle afresh at each call: null when the component is gone or the entry's id was
// removed. The accessors below then return neutral values (track -1, time 0, empty clip), and the
// setters do nothing.
detail::TrackEntryData* TrackEntry::data() const {
  SkeletonAnimation* owner = owner_.get();
  return owner ? owner->entries_.get(id_) : nullptr;
}

const std::string& TrackEntry::clip() const {
  static const std::string none;
  auto* d = data();
  return d ? d->clip : none;
}
int TrackEntry::track() const {
  auto* d = data();
  return d ? d->track : -1;
}
bool TrackEntry::loop() const {
  auto* d = data();
  return d && d->loop;
}
float TrackEntry::duration() const {
  auto* d = data();
  return d ? d->duration : 0.0f;
}
float TrackEntry::trackTime() const {
  auto* d = data();
  return d ? static_cast<float>(d->time) : 0.0f;
}
bool TrackEntry::isComplete() const {
  auto* d = data();
  return d && d->complete;
}
float TrackEntry::timeScale() const {
  auto* d = data();
  return d ? d->timeScale : 0.0f;
}
TrackEntry& TrackEntry::setTimeScale(float scale) {
  // Zero, negative and non-finite scales all become 0, which freezes the entry, so its time never
  // runs backwards.
  if (auto* d = data()) d->timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
  return *this;
}
TrackEntry& TrackEntry::onComplete(Callback fn) {
  if (auto* d = data(); d && fn) d->onComplete.push_back(std::move(fn));
  return *this;
}
TrackEntry& TrackEntry::onEnd(Callback fn) {
  if (auto* d = data(); d && fn) d->onEnd.push_back(std::move(fn));
  return *this;
}

// --- SkeletonAnimation ---

SkeletonAnimation::~SkeletonAnimation() = default;

// An empty skeleton name returns early, without making the library load its manifest.
const SkeletonClips* SkeletonAnimation::clips() const {
  return skeleton_.empty() ? nullptr : world().service<SkeletonLibrary>().find(skeleton_);
}

bool SkeletonAnimation::hasClip(std::string_view clip) const {
  const SkeletonClips* c = clips();
  return c && c->count(clip) > 0;
}

// 0 for an unknown clip as well as for one of zero length; hasClip() tells them apart.
float SkeletonAnimation::clipDuration(std::string_view clip) const {
  const SkeletonClips* c = clips();
  if (!c) return 0;
  auto it = c->find(clip);
  return it == c->end() ? 0.0f : it->second;
}

// Drops everything at once, without End events: pending events are discarded too, so their
// callbacks do not run. The ids go first because entries_ holds raw pointers to what the two
// clear() calls release.
void SkeletonAnimation::setSkeleton(std::string name) {
  for (auto& t : tracks_) {
    if (t.current) entries_.remove(t.current->id);
    for (auto& q : t.queue) entries_.remove(q->id);
  }
  for (auto& ev : events_) entries_.remove(ev.entry->id);
  tracks_.clear();
  events_.clear();
  skeleton_ = std::move(name);
}

// Logs only a number outside 0..15. A track in range that does not exist yet gives null silently,
// or is made when create is set. Growing moves the tracks, so an earlier pointer must not be used
// after a later creating call.
SkeletonAnimation::Track* SkeletonAnimation::trackAt(int track, bool create) {
  if (track < 0 || track >= kMaxTracks) {
    log::error("skeleton on " + gameObject().path() + ": track " + std::to_string(track) + " is out of range 0.." +
               std::to_string(kMaxTracks - 1));
    return nullptr;
  }
  if (static_cast<size_t>(track) >= tracks_.size()) {
    if (!create) return nullptr;
    tracks_.resize(track + 1);
  }
  return &tracks_[track];
}

SkeletonAnimation::EntryPtr SkeletonAnimation::makeEntry(int track, std::string_view clip, bool loop) {
  const SkeletonClips* c = clips();
  if (!c) {
    log::error("skeleton on " + gameObject().path() + ": no skeleton \"" + skeleton_ + "\" in the skeleton manifest");
    return nullptr;
  }
  auto it = c->find(clip);
  if (it == c->end()) {
    log::error("skeleton on " + gameObject().path() + ": skeleton \"" + skeleton_ + "\" has no clip \"" +
               std::string(clip) + "\"");
    return nullptr;
  }
  auto e = std::allocate_shared<detail::TrackEntryData>(Recycled<detail::TrackEntryData>{});
  e->track = track;
  e->clip = it->first;
  e->duration = it->second;
  e->loop = loop;
  // advance() skips a current entry during the frame it was made in, so a newly set clip shows its
  // start for that frame.
  e->setFrame = world().frame();
  e->id = entries_.add(e.get());
  return e;
}

// The flag limits an entry to one End event. Its id stays registered until drain() has run the
// onEnd callbacks, which can therefore still read the handle.
void SkeletonAnimation::endEntry(const EntryPtr& e) {
  if (e->ended) return;
  e->ended = true;
  events_.push_back({EventKind::End, e});
}

TrackEntry SkeletonAnimation::setAnimation(int track, std::string_view clip, bool loop) {
  if (track < 0 || track >= kMaxTracks) {
    trackAt(track, false);  // logs
    return {};
  }
  // Made before the track is touched: an unknown clip leaves whatever is playing as it was.
  EntryPtr e = makeEntry(track, clip, loop);
  if (!e) return {};
  Track& t = *trackAt(track, true);
  if (t.current) endEntry(t.current);
  for (auto& q : t.queue) endEntry(q);
  t.queue.clear();
  t.current = e;
  TrackEntry handle(this, e->id);
  // Delivers the End events of the replaced entries before returning, unless a callback made this
  // call; then the outer drain() delivers them. Callbacks may grow tracks_, so t must not be used
  // from here on.
  drain();
  return handle;
}

TrackEntry SkeletonAnimation::addAnimation(int track, std::string_view clip, bool loop, float delay) {
  if (track < 0 || track >= kMaxTracks) {
    trackAt(track, false);
    return {};
  }
  EntryPtr e = makeEntry(track, clip, loop);
  if (!e) return {};
  Track& t = *trackAt(track, true);
  if (!std::isfinite(delay)) delay = 0;
  if (!t.current) {
    // With nothing to follow, the entry becomes current at once and advance() counts its delay
    // down before its time moves.
    e->delay = std::max(0.0f, delay);
    t.current = e;
    return TrackEntry(this, e->id);
  }
  const detail::TrackEntryData& last = t.queue.empty() ? *t.current : *t.queue.back();
  if (delay > 0) {
    // A positive delay is a point on the preceding entry's own clock: 1.5 hands over when that
    // entry's time reaches 1.5, whether or not it has completed.
    e->startAt = delay;
  } else {
    // Zero or a negative delay counts from the preceding entry's next completion. A looping 2 s
    // clip at time 5 gives 2 * (1 + floor(2.5)) = 6, so a delay of -0.5 starts the new clip at
    // 5.5. A one-shot 2 s clip already at time 5 gives 5, an immediate hand-over at the next step.
    double completeAt;
    const double d = last.duration;
    if (d <= 0) completeAt = last.time;
    else if (last.loop) completeAt = d * (1 + std::floor((last.time + kSlack) / d));
    else completeAt = std::max(d, last.time);
    e->startAt = std::max(0.0, completeAt + delay);
  }
  t.queue.push_back(e);
  return TrackEntry(this, e->id);
}

// A track that was never made is ignored without a log.
void SkeletonAnimation::clearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  Track& t = tracks_[track];
  if (t.current) endEntry(t.current);
  for (auto& q : t.queue) endEntry(q);
  t.current.reset();
  t.queue.clear();
  drain();
}

void SkeletonAnimation::clearTracks() {
  for (auto& t : tracks_) {
    if (t.current) endEntry(t.current);
    for (auto& q : t.queue) endEntry(q);
    t.current.reset();
    t.queue.clear();
  }
  drain();
}

// A one-shot clip that has finished is still current, until another replaces it or the track is
// cleared.
TrackEntry SkeletonAnimation::current(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track].current) return {};
  return TrackEntry(this, tracks_[track].current->id);
}

const std::string& SkeletonAnimation::currentClip(int track) const {
  static const std::string none;
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track].current) return none;
  return tracks_[track].current->clip;
}

int SkeletonAnimation::addCompleteHandler(TrackEntry::Callback fn) {
  completeHandlers_.push_back({nextHandler_, std::move(fn)});
  return nextHandler_++;
}

void SkeletonAnimation::removeCompleteHandler(int id) {
  std::erase_if(completeHandlers_, [id](const Handler& h) { return h.id == id; });
}

// Moves the entry's time and appends one Complete event for each end it passed. Time keeps growing
// past the end, also for one-shot clips, because queued entries compare their startAt with it.
void SkeletonAnimation::advanceEntry(const EntryPtr& entry, double dt) {
  detail::TrackEntryData& e = *entry;
  const double before = e.time;
  e.time += dt;
  int completions = 0;
  if (e.duration <= 0) {
    // A zero-length clip has no period to divide by: looping, it completes once per call;
    // otherwise once in all.
    completions = (e.loop || !e.complete) ? 1 : 0;
  } else if (e.loop) {
    // Counts the loop ends between the two times, so a long frame loses none. A 0.5 s loop going
    // from 0.4 to 1.6 gives floor(3.2) - floor(0.8) = 3.
    completions = static_cast<int>(std::floor((e.time + kSlack) / e.duration) - std::floor((before + kSlack) / e.duration));
  } else if (!e.complete && e.time + kSlack >= e.duration) {
    completions = 1;
  }
  if (completions <= 0) return;
  e.complete = true;
  for (int i = 0; i < completions; ++i) events_.push_back({EventKind::Complete, entry});
}

// Steps one track, possibly through several queued entries in one frame. Each pass plays the
// current entry and, if the next one is due, hands the unused time on.
void SkeletonAnimation::advance(Track& track, double dt, int64_t frame) {
  if (!track.current || track.current->setFrame == frame) return;
  double step = dt;
  while (true) {
    detail::TrackEntryData& cur = *track.current;
    if (cur.delay > 0) {
      // The delay runs in the component's time, without the entry's own time scale. With 0.1 left
      // and a step of 0.25, the remaining 0.15 goes to the clip.
      cur.delay -= step;
      if (cur.delay > kSlack) return;
      step = std::max(0.0, -cur.delay);
      cur.delay = 0;
    }
    advanceEntry(track.current, step * cur.timeScale);
    if (track.queue.empty()) return;
    if (cur.time + kSlack < track.queue.front()->startAt) return;
    // The surplus is on the old entry's clock, so dividing by its scale turns it back into
    // component time: at scale 2, time 3.0 against a startAt of 2.6 leaves 0.4 / 2 = 0.2 s. The
    // old entry's Complete events were appended before its End.
    EntryPtr next = std::move(track.queue.front());
    // Whatever the old entry played past the hand-over belongs to the new one.
    const double over = cur.timeScale > 0 ? std::max(0.0, cur.time - next->startAt) / cur.timeScale : 0.0;
    track.queue.erase(track.queue.begin());
    endEntry(track.current);  // the event keeps the entry
    track.current = std::move(next);
    step = over;
  }
}

// Runs callbacks in event order. A nested call returns at once, and the outer loop picks up the
// events it left.
void SkeletonAnimation::drain() {
  if (draining_) return;
  draining_ = true;
  // Callbacks may set, queue or clear clips; what they cause is handled in this same loop.
  while (!events_.empty()) {
    // Taken out of the list first, since a callback may append events or clear the list through
    // setSkeleton(). The local copy also keeps the entry alive while its callbacks run.
    Event ev = std::move(events_.front());
    events_.erase(events_.begin());
    TrackEntry handle(this, ev.entry->id);
    if (ev.kind == EventKind::Complete) {
      if (!handle.valid()) continue;
      // Copied because a callback may register or remove handlers while the loop runs; such a
      // change counts from the next event on. Replacing the clip here does not cancel its Complete
      // events already waiting: they still come, ahead of its End.
      auto own = ev.entry->onComplete;
      for (auto& fn : own) fn(handle);
      auto shared = completeHandlers_;
      for (auto& h : shared) h.fn(handle);
    } else {
      auto own = ev.entry->onEnd;
      for (auto& fn : own) fn(handle);
      // From here on, handles to this entry read as gone.
      entries_.remove(ev.entry->id);
    }
  }
  draining_ = false;
}

// Reports an unknown skeleton even when no start clip is set, rather than at the first use. The
// start clip plays on track 0.
void SkeletonAnimation::awake() {
  if (!skeleton_.empty() && !clips())
    log::error("skeleton on " + gameObject().path() + ": no skeleton \"" + skeleton_ + "\" in the skeleton manifest");
  else if (!startClip_.empty())
    setAnimation(0, startClip_, startLoop_);
}

void SkeletonAnimation::lateUpdate() {
  const double dt = static_cast<double>(world().deltaTime()) * timeScale_;
  const int64_t frame = world().frame();
  // Callbacks run after every track has moved, so none of them sees a half-stepped skeleton.
  for (auto& t : tracks_) advance(t, dt, frame);
  if (!events_.empty()) drain();
}

void SkeletonAnimation::readFields(const TemplateFields& f) {
  f.read("skeleton", skeleton_);
  float scale = timeScale_;
  // Goes through the setter, so a template's value is treated like one set from code.
  if (f.read("timeScale", scale)) setTimeScale(scale);
  // The start clip and its loop flag are just stored here; awake() plays them.
  f.read("animation", startClip_);
  f.read("loop", startLoop_);
  f.read("interface", interface_);
}

ENGINE_COMPONENT(SkeletonAnimation);

}  // namespace engine
