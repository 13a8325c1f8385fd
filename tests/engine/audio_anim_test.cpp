// Sound sources, animation controllers and skeletal clips, driven frame by frame.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

using engine::Animator;
using engine::AudioEvent;
using engine::AudioSource;
using engine::GameObject;
using engine::SkeletonAnimation;
using engine::TrackEntry;
using Kind = AudioEvent::Kind;

// Every wait in these tests is a number of frames. At a time scale of 1 a frame is 1/60 s, so a
// clip of 0.5 s is 30 steps and one of 1 s is 60.
void steps(engine::World& w, int n) {
  for (int i = 0; i < n; ++i) w.step();
}

// A world on a small resource tree of its own, so clip lengths here never move with the game's.
class SoundAndSkeletons : public ::testing::Test {
 protected:
  // The files are written after every member exists, the audio service behind heard included, so
  // the manifests must be read at first use and not when Assets or the service is built. A change
  // that loads them eagerly would find an empty folder here.
  SoundAndSkeletons() {
    dir.write("Resources/Audio/manifest.json",
              R"({ "Audio/Click": 0.5, "Audio/Music": 2.0, "Audio/Whistle": 1.0 })");
    dir.write("Resources/Anim/skeletons.json",
              R"({ "Door": { "open": 1.0, "close": 0.5 }, "Dragon": { "spin": 0.5 } })");
    world.setAssets(&assets);
  }
  // Play-on-awake is switched off so that a Play event in the recorder can come only from a call
  // the test makes. Without a clip name the source keeps whatever clip it starts with.
  AudioSource& source(const char* clip = nullptr) {
    auto& s = world.createObject("Speaker").addComponent<AudioSource>();
    s.setPlayOnAwake(false);
    if (clip) s.setClip(clip);
    return s;
  }
  // One string serves as both the object's name and the skeleton's key in skeletons.json. A name
  // that is missing there still gives a component, which the Ghost case relies on.
  SkeletonAnimation& skeleton(const char* name) {
    auto& s = world.createObject(name).addComponent<SkeletonAnimation>();
    s.setSkeleton(name);
    return s;
  }
  // Declaration order matters: assets takes its path from dir, and the world, which is given a
  // pointer to assets, is declared after it and so destroyed before it.
  test_support::TempDir dir;
  engine::Assets assets{dir.path()};
  // The game's own resource tree, used beside the temporary one where a test needs the
  // ExampleCharacter controller.
  engine::Assets shipped;
  engine::World world;
  // The recorder takes the place of a real output and notes each event, so tests can check what
  // would have been heard. The reference is good for as long as the world lives.
  engine::RecordingOutput& heard = world.service<engine::Audio>().useOutput<engine::RecordingOutput>();
};

// --- sound ---

TEST_F(SoundAndSkeletons, AClipPlaysForItsLengthInGameTimeUnlessLooped) {
  struct Case {
    const char* clip;
    const char* key;
    bool loop;
    float timeScale;
    int lastPlayingFrame;  // frames after play()
  };
  // The last playing frame is length x 60 / time scale, less one. Click at full speed is 0.5 x 60
  // = 30 frames, so it still plays after 29; at half speed it lasts 60; Whistle at double speed
  // lasts 60 / 2 = 30. The looped row runs 600 frames, 20 times its length.
  const Case cases[] = {
      {"Assets/Resources/Audio/Click.mp3", "Audio/Click", false, 1.0f, 29},
      {"Audio/Click", "Audio/Click", false, 0.5f, 59},  // slow motion stretches the clip
      {"Audio/Whistle.mp3", "Audio/Whistle", false, 2.0f, 29},
      {"Audio/Click", "Audio/Click", true, 1.0f, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    // The world is shared by all rows, so each one sets its own time scale instead of inheriting
    // that of the row before.
    world.setTimeScale(c.timeScale);
    AudioSource& s = source(c.clip);
    s.setLoop(c.loop);
    steps(world, 3);
    // Dropping the events of earlier rows is what lets the checks below expect exactly one Play
    // and read it at index 0.
    heard.clear();
    s.play();
    ASSERT_EQ(heard.count(Kind::Play), 1u);
    EXPECT_EQ(heard.events()[0].clip, c.key);
    EXPECT_EQ(heard.events()[0].loop, c.loop);
    EXPECT_EQ(heard.events()[0].source, s.id());
    // The two waits pin the end to a single frame: still playing after lastPlayingFrame steps, and
    // finished one step later unless it loops.
    steps(world, c.lastPlayingFrame);
    EXPECT_TRUE(s.isPlaying());
    steps(world, 1);
    EXPECT_EQ(s.isPlaying(), c.loop);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(heard.count(Kind::Stop), c.loop ? 1u : 0u);  // a finished clip has nothing left to stop
  }
}

TEST_F(SoundAndSkeletons, OneShotsOverlapTheClipAndPausingHoldsThem) {
  AudioSource& s = source("Audio/Music");
  s.setVolume(0.8f);
  // The handle comes straight from the service, by key, because the source's own clip is Music and
  // has to stay so.
  auto whistle = world.service<engine::Audio>().clip("Audio/Whistle");
  s.playOneShot(whistle, 0.5f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.clip()->path, "Audio/Music");  // a one-shot leaves the source's clip alone
  ASSERT_EQ(heard.count(Kind::PlayOneShot, "Audio/Whistle"), 1u);
  // The volume sent out is the source's times the shot's: 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(heard.events().back().volume, 0.4f);

  // Whistle lasts 60 frames. 30 are heard, the 100 steps spent paused count for nothing, and 29
  // more make 59; the step after that ends it.
  steps(world, 30);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  steps(world, 100);
  s.unPause();
  steps(world, 29);
  EXPECT_TRUE(s.isPlaying());  // 59 of its 60 frames heard
  steps(world, 1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(heard.count(Kind::Pause), 1u);
  EXPECT_EQ(heard.count(Kind::Resume), 1u);

  // A null clip is accepted and starts nothing, so callers may pass on the result of a failed
  // lookup.
  s.playOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SoundAndSkeletons, AVolumeTweenFadesAMusicLoopBeforeItStops) {
  AudioSource& music = source("Audio/Music");
  music.setLoop(true);
  music.play();
  // The callback holds music by reference, so the source has to outlive the tween. Stopping it in
  // onComplete puts the Stop after the last volume change, which the final check on the recorder
  // confirms.
  engine::tween::volume(music, 0, 1.0f).setEase(engine::Ease::Linear).onComplete([&] { music.stop(); });
  steps(world, 30);
  // Half of a one-second linear fade from 1 is 0.5. The tolerance of 0.02 is a little more than
  // the 1/60 that one frame changes.
  EXPECT_NEAR(music.volume(), 0.5f, 0.02f);
  EXPECT_TRUE(music.isPlaying());  // still busy while it fades
  // 30 + 31 = 61 frames, one more than the fade needs, so the test does not depend on the exact
  // frame in which the tween completes.
  steps(world, 31);
  EXPECT_FLOAT_EQ(music.volume(), 0.0f);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_GE(heard.count(Kind::Volume), 30u);
  EXPECT_EQ(heard.events().back().kind, Kind::Stop);
}

TEST_F(SoundAndSkeletons, AMissingClipIsLoggedOnceAndPlaysNothing) {
  // The capture has to be in place before the first lookup, since the error is reported once and a
  // later capture would miss it.
  engine::LogCapture log;
  auto& audio = world.service<engine::Audio>();
  // The full asset path with its extension and the short path lead to the same key, Audio/Nope.
  // That is why two failed lookups leave one log line.
  EXPECT_EQ(audio.clip("Assets/Resources/Audio/Nope.mp3"), nullptr);
  EXPECT_EQ(audio.clip("Audio/Nope"), nullptr);
  EXPECT_EQ(log.count("Audio/Nope"), 1u);
  AudioSource& s = source("Audio/Nope");
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(heard.count(Kind::Play), 0u);
}

TEST_F(SoundAndSkeletons, ATemplateSourcePlaysWhenCreatedAndStopsWhenDestroyed) {
  // The template does not mention play-on-awake, so this also fixes the default: a source with a
  // clip starts by itself inside instantiate, before any step.
  auto tpl = engine::Template::fromJson(nlohmann::json::parse(R"({
    "name": "Station",
    "components": [ { "type": "AudioSource", "clip": "Assets/Resources/Audio/Music.mp3", "loop": true,
                      "volume": 0.25 } ] })"),
                                        "Station", &assets);
  GameObject* o = engine::instantiate(*tpl);
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(heard.count(Kind::Play, "Audio/Music"), 1u);
  EXPECT_FLOAT_EQ(heard.events().back().volume, 0.25f);
  EXPECT_TRUE(heard.events().back().loop);
  // The Stop is looked for after a step, once the destruction has been carried out. As the clip
  // loops, it could not have ended by itself in the meantime.
  world.destroy(o);
  world.step();
  EXPECT_EQ(heard.count(Kind::Stop, "Audio/Music"), 1u);

  // The global volume is clamped to 1 at the top, so 3 is stored as 1, and the change still
  // reaches the output as an event.
  world.service<engine::Audio>().setGlobalVolume(3);
  EXPECT_FLOAT_EQ(world.service<engine::Audio>().globalVolume(), 1.0f);
  EXPECT_EQ(heard.events().back().kind, Kind::GlobalVolume);
}

TEST(ClipManifest, ABadEntryIsNamed) {
  struct Case {
    const char* json;
    const char* named;
  };
  // Each row breaks one rule: a negative length, a length that is no number, two spellings of one
  // clip, a path that climbs out of its folder, and a root that is not an object. The valid
  // Audio/A in the first row shows that the message names the bad entry and not merely the first.
  const Case cases[] = {
      {R"({ "Audio/A": 1, "Audio/Long": -2 })", "\"Audio/Long\""},
      {R"({ "Audio/Word": "short" })", "\"Audio/Word\""},
      {R"({ "Audio/A.mp3": 1, "Assets/Resources/Audio/A": 2 })", "same clip"},
      {R"({ "Audio/../Secret": 1 })", "\"Audio/../Secret\""},
      {R"([ 1, 2 ])", "must be an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // The second argument is the name used in error messages. Reaching the line after this call
      // means the manifest was accepted, which is itself the failure.
      engine::Audio::parseManifest(nlohmann::json::parse(c.json), "Audio/manifest.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Audio/manifest.json"), std::string::npos) << e.what();
    }
  }
}

TEST(ClipManifest, ABrokenManifestSilencesEveryClipWithOneError) {
  test_support::TempDir dir;
  // A length of 0 is refused just like a negative one. Through clip() the fault becomes a log line
  // and a null clip, where parseManifest would throw.
  dir.write("Resources/Audio/manifest.json", R"({ "Audio/Click": 0 })");
  engine::Assets assets(dir.path());
  engine::World world;
  world.setAssets(&assets);
  engine::LogCapture log;
  EXPECT_EQ(world.service<engine::Audio>().clip("Audio/Click"), nullptr);
  EXPECT_EQ(log.count("more than 0 seconds"), 1u);
}

TEST(ShippedAssets, ManifestsAndTheExampleControllerLoad) {
  engine::Assets shipped;
  // The throwing loader is used on purpose: a fault in the shipped manifest fails the test here
  // instead of turning into silence.
  auto clips = engine::Audio::loadManifestOrThrow(shipped);
  // Paths are passed through clipKey because the manifest is stored by key, without the resource
  // prefix or the extension.
  for (const char* path : {"BGM", "RailwayStation", "BtnClose", "BtnClick", "Upgrade", "NotEnoughItem", "jingbao",
                           "_tonvo", "TrainWhistle_evey60s", "TrainCome_Station", "TrainCome_train",
                           "TrainCome_trainStop", "TrainWhistle_leave", "TrainLeave"})
    EXPECT_EQ(clips.count(engine::Audio::clipKey(std::string("Assets/Resources/Audio/") + path + ".mp3")), 1u) << path;
  EXPECT_FALSE(engine::SkeletonLibrary::loadOrThrow(shipped).empty());
  EXPECT_NO_THROW(engine::AnimatorController::loadOrThrow(shipped, "Anim/ExampleCharacter"));
}

// --- animation controllers ---

class Controllers : public ::testing::Test {
 protected:
  Controllers() {
    // Setting the controller enters Idle at once, before the listener is attached. That first Idle
    // is therefore missing from entered, whose first record is the first transition.
    animator.setController(engine::AnimatorController::loadOrThrow(shipped, "Anim/ExampleCharacter"));
    animator.onStateEnter([this](const std::string& s) { entered.push_back({s, world.frame()}); });
  }
  engine::Assets shipped;
  engine::World world;
  Animator& animator = world.createObject("Passenger").addComponent<Animator>();
  // State names with the world frame in which each was entered, so tests can check the timing of a
  // transition as well as its order.
  std::vector<std::pair<std::string, int64_t>> entered;
};

TEST_F(Controllers, TheIndexParameterPicksTheStateAndATimedStateReturnsToIdle) {
  EXPECT_EQ(animator.currentState(), "Idle");  // entered on creation
  world.step();
  animator.setInteger("Index", 1);
  world.step();
  EXPECT_EQ(animator.currentState(), "Walk");
  animator.setInteger("Index", 0);
  world.step();
  EXPECT_EQ(animator.currentState(), "Idle");

  animator.setInteger("Index", 2);
  world.step();
  // Wave ends by its exit time, so putting Index back to 0 does not cut it short. It has to be
  // done before the end, though, or Idle would find Index still at 2 and go to Wave again.
  animator.setInteger("Index", 0);
  ASSERT_EQ(animator.currentState(), "Wave");
  const int64_t wavedAt = world.frame();
  // Wave is 1.8 s long, or 108 frames. After 107 it is at 107/108 of its length, and the next step
  // takes it back to Idle.
  steps(world, 107);
  EXPECT_EQ(animator.currentState(), "Wave");
  EXPECT_NEAR(animator.normalizedTime(), 107.0f / 108.0f, 1e-4f);
  world.step();  // 1.8 s after entering, its exit time
  EXPECT_EQ(animator.currentState(), "Idle");
  // The four records are Walk, Idle, Wave and Idle; the Idle of the creation came before the
  // listener.
  ASSERT_EQ(entered.size(), 4u);
  EXPECT_EQ(entered[2], (std::pair<std::string, int64_t>{"Wave", wavedAt}));
  EXPECT_EQ(entered[3], (std::pair<std::string, int64_t>{"Idle", wavedAt + 108}));
}

// A state only a parameter can end costs nothing per frame, and nothing of its timing is lost.
TEST_F(Controllers, AStillAnimatorLeavesTheFrameWithItsTimeCountingOn) {
  constexpr double kFrame = 1.0 / 60;
  world.step();  // Idle, entered on creation: one frame of it
  EXPECT_TRUE(animator.idle()) << "Idle ends only on a parameter";
  // An idle animator is not updated per frame, so its time has to be worked out when asked for.
  // One frame before and 30 here make 31.
  steps(world, 30);
  EXPECT_NEAR(animator.stateTime(), 31 * kFrame, 1e-6);
  // The ten disabled frames must drop out of the sum: 31 + 10 enabled ones = 41, not 51.
  animator.setEnabled(false);  // a disabled animator's time stands still
  steps(world, 10);
  animator.setEnabled(true);
  steps(world, 10);
  EXPECT_NEAR(animator.stateTime(), 41 * kFrame, 1e-6);

  animator.setInteger("Index", 1);  // wakes it: the transition fires in this frame, as before
  EXPECT_FALSE(animator.idle());
  world.step();
  EXPECT_EQ(animator.currentState(), "Walk");
  EXPECT_EQ(entered.back(), (std::pair<std::string, int64_t>{"Walk", world.frame()}));
  // Walk is 0.8 s long. Six frames at double speed are 6 x 2 / 60 = 0.2 s, so the normalized time
  // is 0.25.
  animator.setSpeed(2);  // while out of the frame the time counts at the new speed
  steps(world, 6);
  EXPECT_TRUE(animator.idle());
  EXPECT_NEAR(animator.normalizedTime(), 6 * 2 * kFrame / 0.8, 1e-5);

  animator.setInteger("Index", 2);  // Wave leaves by its exit time: it stays in the frame
  steps(world, 20);
  EXPECT_EQ(animator.currentState(), "Wave");
  EXPECT_FALSE(animator.idle());
}

TEST_F(Controllers, TriggersAreConsumedAndConditionsCombine) {
  world.step();
  animator.setTrigger("Jump");
  world.step();
  EXPECT_EQ(animator.currentState(), "Jump");
  EXPECT_FALSE(animator.isTriggerSet("Jump"));
  // Thirty frames are enough for Jump to run out. The five steps after it would show a second jump
  // if the trigger had stayed set.
  steps(world, 30);
  EXPECT_EQ(animator.currentState(), "Idle");
  steps(world, 5);
  EXPECT_EQ(animator.currentState(), "Idle");  // the trigger went with the jump

  animator.setInteger("Index", 1);
  animator.setBool("Running", true);
  animator.setFloat("Speed", 2);
  // Several steps are taken so that a wrong move to Run would have time to show. Run needs Running
  // and a Speed above some limit that 2 does not pass and 3 does.
  steps(world, 3);
  EXPECT_EQ(animator.currentState(), "Walk");  // running, but too slow
  animator.setFloat("Speed", 3);
  world.step();
  EXPECT_EQ(animator.currentState(), "Run");
  animator.setBool("Running", false);
  world.step();
  EXPECT_EQ(animator.currentState(), "Walk");
}

TEST_F(Controllers, UnknownParametersWarnOnceAndABareAnimatorKeepsPlainValues) {
  engine::LogCapture log;
  animator.setInteger("Mood", 3);
  animator.setInteger("Mood", 4);
  // A write of the wrong type is refused with a warning and the parameter keeps its value, hence
  // the 0 read back below.
  animator.setFloat("Index", 1);
  EXPECT_EQ(log.count("Mood"), 1u);
  EXPECT_EQ(log.count("\"Index\" is int, not float"), 1u);
  EXPECT_EQ(animator.getInteger("Index"), 0);

  // With no controller there are no declared parameters to check against, so values are simply
  // stored and read back, and the current state is an empty string.
  Animator& bare = world.createObject("Clerk").addComponent<Animator>();
  bare.setInteger("Index", 2);
  world.step();
  EXPECT_EQ(bare.getInteger("Index"), 2);
  EXPECT_EQ(bare.currentState(), "");
}

TEST(ControllerAsset, ABadControllerIsNamedWhereItIsWrong) {
  // Two valid states without the outer braces, so that a row can put parameters before them or
  // transitions after them and stay wrong in a single place.
  const std::string base = R"("defaultState": "Idle", "states": { "Idle": {}, "Walk": { "length": 0.5 } })";
  struct Case {
    std::string json;
    const char* named;
  };
  // The expected text has to say where the fault lies, by index and by state names for
  // transitions. The fourth row declares Index as an int and compares it with 1.5, so the
  // condition itself is what gets refused.
  const Case cases[] = {
      {R"({ "defaultState": "Nap", "states": { "Idle": {} } })", "\"defaultState\" names no state (Nap)"},
      {"{ " + base + R"(, "transitions": [ { "from": "Idle", "to": "Walk" } ] })", "transition 0 (Idle -> Walk)"},
      {"{ " + base + R"(, "transitions": [ { "from": "Idle", "to": "Walk",
          "when": [ { "param": "Index", "op": "==", "value": 1 } ] } ] })",
       "parameter \"Index\" is not declared"},
      {R"({ "parameters": { "Index": "int" }, )" + base + R"(, "transitions": [ { "from": "any", "to": "Walk",
          "when": [ { "param": "Index", "op": "==", "value": 1.5 } ] } ] })",
       "condition 0: the value does not fit"},
      {R"({ "parameters": { "Index": "number" }, )" + base + " }", "parameter \"Index\""},
      {R"({ "defaultState": "Idle", "states": { "Idle": { "length": 0 } } })", "state \"Idle\": \"length\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      engine::AnimatorController::parse(nlohmann::json::parse(c.json), "Anim/Bad.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

// --- skeletal clips ---

TEST_F(SoundAndSkeletons, ASkeletalClipCompletesAtItsEndAndALoopAtEveryLoop) {
  struct Case {
    const char* skeleton;
    const char* clip;
    bool loop;
    float timeScale;
    std::vector<int> completeFrames;  // frames after setAnimation
  };
  // Completion frames are length x 60 / time scale. Open takes 60; close, 0.5 s at half speed,
  // also 60; a looping spin of 0.5 s reports every 30, and at double speed every 15.
  const Case cases[] = {
      {"Door", "open", false, 1.0f, {60}},
      {"Door", "close", false, 0.5f, {60}},
      {"Dragon", "spin", true, 1.0f, {30, 60, 90}},
      {"Dragon", "spin", true, 2.0f, {15, 30, 45, 60, 75, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " x" + std::to_string(c.timeScale));
    SkeletonAnimation& s = skeleton(c.skeleton);
    s.setTimeScale(c.timeScale);
    steps(world, 2);
    const int64_t start = world.frame();
    std::vector<int> seen;
    std::vector<std::string> order;
    // The callback captures entry by reference and compares it with the one it is given, so that
    // handle must stay in scope while the clip can still report.
    auto entry = s.setAnimation(0, c.clip, c.loop);
    entry.onComplete([&](TrackEntry e) {
      seen.push_back(static_cast<int>(world.frame() - start));
      order.push_back("entry");
      EXPECT_EQ(e, entry);
    });
    s.addCompleteHandler([&](TrackEntry) { order.push_back("component"); });
    // Ninety frames go well past the end of the unlooped clips, which shows that they report once
    // and not again while holding their pose.
    steps(world, 90);
    EXPECT_EQ(seen, c.completeFrames);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "entry");
    EXPECT_EQ(order[1], "component");
    // A finished clip holds its last pose and stays the track's clip.
    EXPECT_EQ(s.currentClip(0), c.clip);
    EXPECT_TRUE(entry.isComplete());
    // The handlers point at variables of this loop body. Destroying the skeleton before the body
    // ends keeps a looping spin from calling them during the next row, and it also makes the entry
    // stale.
    world.destroy(&s.gameObject());
    world.step();
    EXPECT_FALSE(entry.valid());
  }
}

// A skeleton with nothing left to report leaves the late step; its held clip's time counts on
// (standing still while it is disabled, at a new scale once one is set), and a clip set, queued
// or looping brings it back on time.
TEST_F(SoundAndSkeletons, AFinishedClipLeavesTheFrameWithItsTimeCountingOn) {
  constexpr double kFrame = 1.0 / 60;
  SkeletonAnimation& door = skeleton("Door");
  world.step();
  EXPECT_TRUE(door.idle()) << "no clip to play";
  int completes = 0;
  auto open = door.setAnimation(0, "open", false).onComplete([&](TrackEntry) { ++completes; });
  EXPECT_FALSE(door.idle());
  // Open lasts 60 frames. It has to stay in the frame through the 59th, because its completion is
  // still to be reported in the 60th.
  steps(world, 59);
  EXPECT_FALSE(door.idle());
  world.step();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(door.idle()) << "the open door holds its pose";
  steps(world, 30);
  // 60 frames of playing and 30 of holding the pose: the track time runs on past the clip's end.
  EXPECT_NEAR(open.trackTime(), 90 * kFrame, 1e-5);
  door.setEnabled(false);
  steps(world, 10);
  door.setEnabled(true);
  steps(world, 10);
  // The ten disabled frames are left out, so the time is 90 + 10 = 100 frames.
  EXPECT_NEAR(open.trackTime(), 100 * kFrame, 1e-5);
  // The new scale applies from here on and not to the time already counted: 100 + 6 x 2 = 112
  // frames.
  open.setTimeScale(2);
  steps(world, 6);
  EXPECT_NEAR(open.trackTime(), 112 * kFrame, 1e-5);
  EXPECT_EQ(completes, 1);

  const int64_t from = world.frame();
  int64_t closed = -1, reopened = -1;
  // Close takes 30 frames, and the queued open follows at once for 60 more, which gives from + 30
  // and from + 90.
  door.setAnimation(0, "close", false).onComplete([&](TrackEntry) { closed = world.frame(); });
  door.addAnimation(0, "open", false).onComplete([&](TrackEntry) { reopened = world.frame(); });
  steps(world, 120);
  EXPECT_EQ(closed, from + 30);
  EXPECT_EQ(reopened, from + 90);
  EXPECT_TRUE(door.idle());
  std::vector<int64_t> loops;
  // This starts at from + 120, after the wait above, on a second track. A loop of 30 frames then
  // reports at 150 and 180.
  door.setAnimation(1, "close", true).onComplete([&](TrackEntry) { loops.push_back(world.frame() - from); });
  steps(world, 60);
  EXPECT_EQ(loops, (std::vector<int64_t>{150, 180}));
  EXPECT_FALSE(door.idle()) << "a loop reports at every end";
}

TEST_F(SoundAndSkeletons, SoundAndClipsStartedDuringAFrameCountFromTheNext) {
  SkeletonAnimation& door = skeleton("Door");
  AudioSource& whistle = source("Audio/Whistle");
  Animator& animator = world.createObject("Clerk").addComponent<Animator>();
  animator.setController(engine::AnimatorController::loadOrThrow(shipped, "Anim/ExampleCharacter"));
  int64_t startedIn = -1, completedIn = -1, heardUntil = -1;
  // Started from the tween pass, after every component's update and before the late step.
  engine::tween::delayedCall(&door.gameObject(), 0.5f, [&] {
    startedIn = world.frame();
    door.setAnimation(0, "open", false).onComplete([&](TrackEntry) { completedIn = world.frame(); });
    whistle.play();
    animator.play("Wave");
  });
  // The delay is about 30 frames and the longest clip 60, so 120 steps cover both with room to
  // spare.
  for (int i = 0; i < 120; ++i) {
    world.step();
    if (whistle.isPlaying()) heardUntil = world.frame();
    if (world.frame() == startedIn) {
      EXPECT_EQ(animator.stateTime(), 0.0f);
    }
  }
  ASSERT_GT(startedIn, 0);
  // The starting frame itself does not count. Open completes 60 frames after it, and the whistle,
  // also 60 frames long, is last heard playing in the 59th.
  EXPECT_EQ(completedIn, startedIn + 60);
  EXPECT_EQ(heardUntil, startedIn + 59);
}

TEST_F(SoundAndSkeletons, QueuedClipsFollowAndEndedEntriesGoStale) {
  SkeletonAnimation& door = skeleton("Door");
  std::vector<std::string> log;
  // Builds a handler that appends its label and the clip's name. It keeps the label by value and
  // the log by reference, so the log must outlive the entries.
  auto track = [&](const char* name) {
    return [&log, name](TrackEntry e) { log.push_back(std::string(name) + " " + e.clip()); };
  };
  world.step();
  auto open = door.setAnimation(0, "open", false).onComplete(track("complete")).onEnd(track("end"));
  auto close = door.addAnimation(0, "close", false).onComplete(track("complete")).onEnd(track("end"));
  steps(world, 59);
  EXPECT_EQ(door.currentClip(0), "open");
  world.step();
  EXPECT_EQ(door.currentClip(0), "close");
  // A clip reports its completion first and its end second, and the end comes in the same step in
  // which the queued clip takes over.
  EXPECT_EQ(log, (std::vector<std::string>{"complete open", "end open"}));
  EXPECT_FALSE(open.valid());
  EXPECT_EQ(open.clip(), "");
  open.onComplete(track("never"));  // a gone entry takes nothing
  steps(world, 30);
  EXPECT_EQ(log.back(), "complete close");

  // A complete callback may start the next clip itself; replacing one ends it at once.
  auto again = door.setAnimation(0, "open", false);
  EXPECT_EQ(log.back(), "end close");
  EXPECT_FALSE(close.valid());
  // The callback replaces the very entry that is reporting. The track must cope with that while it
  // is still calling handlers, and again must be stale afterwards.
  again.onComplete([&](TrackEntry) { door.setAnimation(0, "close", false); });
  steps(world, 60);
  EXPECT_EQ(door.currentClip(0), "close");
  EXPECT_FALSE(again.valid());

  door.clearTrack(0);
  EXPECT_EQ(door.currentClip(0), "");
  EXPECT_FALSE(door.current(0).valid());
  // Filling the track once more tests old handles against reused slots: a stale one must not come
  // to life and speak for the new clip.
  door.setAnimation(0, "open", false);  // new entries may take the freed slots
  EXPECT_FALSE(again.valid());
  EXPECT_FALSE(close.valid());

  // On an empty track a queued clip waits for its delay, then plays.
  auto late = door.addAnimation(1, "close", false, 0.5f);
  bool done = false;
  late.onComplete([&](TrackEntry) { done = true; });
  // A delay of 0.5 s is 30 frames and close is another 30, so completion falls on the 60th step
  // and not on the 59th.
  steps(world, 59);
  EXPECT_FALSE(done);
  world.step();
  EXPECT_TRUE(done);
}

TEST_F(SoundAndSkeletons, UnknownClipsAreLoggedAndATemplateStartsItsClip) {
  engine::LogCapture log;
  SkeletonAnimation& door = skeleton("Door");
  door.setAnimation(0, "open", true);
  // A refused clip gives an invalid entry and leaves the track as it was, so the looping open goes
  // on.
  EXPECT_FALSE(door.setAnimation(0, "fly", false).valid());
  EXPECT_EQ(door.currentClip(0), "open");
  EXPECT_EQ(log.count("no clip \"fly\""), 1u);
  SkeletonAnimation& ghost = skeleton("Ghost");
  EXPECT_FALSE(ghost.setAnimation(0, "open", false).valid());
  EXPECT_EQ(log.count("no skeleton \"Ghost\""), 1u);

  auto tpl = engine::Template::fromJson(nlohmann::json::parse(R"({
    "name": "SpeedUp",
    "components": [ { "type": "SkeletonAnimation", "skeleton": "Dragon", "animation": "spin", "loop": true,
                      "interface": true } ] })"),
                                        "SpeedUp", &assets);
  // The animation starts within instantiate: the clip and its loop flag are read below without a
  // single step.
  GameObject* o = engine::instantiate(*tpl);
  ASSERT_NE(o, nullptr);
  auto* dragon = o->getComponent<SkeletonAnimation>();
  ASSERT_NE(dragon, nullptr);
  EXPECT_TRUE(dragon->isInterface());
  EXPECT_EQ(dragon->currentClip(0), "spin");
  EXPECT_TRUE(dragon->current(0).loop());
}

}  // namespace
