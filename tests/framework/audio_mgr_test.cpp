// The audio manager in a headless world: the source pool, clip loading and release, volume
// groups, fades and the button sounds.
#include "framework/audio_mgr.h"

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"
#include "support/temp_dir.h"

namespace {

using VURovev::Common::AudioMgr;
using VURovev::Common::BtnAudioType;
using Play = AudioMgr::PlayType;
using Group = AudioMgr::AudioType;

// Drives an AudioMgr inside a world with no real output: the fixture writes a manifest of clips,
// creates the manager, and each test plays clips, advances world time and inspects the sources by
// index. Sources form a pool in creation order; a sound takes the first idle one, and a new one is
// made only when none is idle. A clip stays loaded while some source holds it, so reusing or
// clearing a source can release it. World time moves only through seconds() or step(), so sounds
// started without either in between overlap.
const std::string kClick = "Assets/Resources/Audio/BtnClick.mp3";
const std::string kUpgrade = "Assets/Resources/Audio/Upgrade.mp3";
const std::string kBgm = "Assets/Resources/Audio/BGM.mp3";
const std::string kTrain = "Assets/Resources/Audio/TrainCome.mp3";

class Sound : public ::testing::Test {
 protected:
  // The manifest keys leave out "Assets/Resources/" and the extension that the tests use in their
  // paths. The numbers act as lengths in seconds: a click of 0.5 is silent after seconds(1), while
  // TrainCome with 2 is still playing.
  Sound() {
    dir.write("Resources/Audio/manifest.json", R"({"Audio/BtnClick": 0.5, "Audio/BtnClose": 0.5, "Audio/Upgrade": 0.5,
        "Audio/NotEnoughItem": 0.5, "Audio/jingbao": 0.5, "Audio/_tonvo": 0.5, "Audio/BGM": 30, "Audio/TrainCome": 2})");
    world.setAssets(&assets);
    mgr = AudioMgr::Create(assets);
  }
  void seconds(double s) { world.runSeconds(s); }
  // The index must be below SourceCount(), and index 0 is the source created first.
  engine::AudioSource& source(size_t i) { return *mgr->SourceAt(i)->mAS.get(); }
  engine::Audio& audio() { return world.service<engine::Audio>(); }

  test_support::TempDir dir;
  // Member order matters: assets reads from the folder that dir creates, and world, which is given
  // a pointer to assets, is destroyed before it.
  engine::Assets assets{dir.path()};
  engine::World world;
  AudioMgr* mgr = nullptr;
};

TEST_F(Sound, OverlappingSoundsTakeNewSourcesAndLaterOnesReuseTheFirstInCreationOrder) {
  ASSERT_NE(world.find("AudioMgr"), nullptr);
  mgr->PlayBtnEffect(BtnAudioType::Normal);
  // No time passes between the two clicks, so the first source is still busy and a second one is
  // made.
  mgr->PlayBtnEffect(BtnAudioType::Normal);
  EXPECT_EQ(mgr->SourceCount(), 2u);
  seconds(0.1);
  // At 0.1 s both 0.5 s clicks are still sounding, which forces a third source.
  mgr->PlayBtnEffect(BtnAudioType::Close);
  EXPECT_EQ(mgr->SourceCount(), 3u);
  seconds(1);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(source(i).isPlaying());

  // All three sources are idle here; index 0 is taken, and its clip name changes from the click to
  // the upgrade sound.
  mgr->PlayBtnEffect(BtnAudioType::Upgrade);
  EXPECT_EQ(mgr->SourceCount(), 3u);
  EXPECT_TRUE(source(0).isPlaying());
  EXPECT_EQ(mgr->SourceAt(0)->clipName, kUpgrade);
  mgr->PlayBtnEffect(BtnAudioType::Upgrade);
  EXPECT_TRUE(source(1).isPlaying());
  EXPECT_FALSE(source(2).isPlaying());
}

TEST_F(Sound, OnlyOneRestartsTheClipOnItsFirstSource) {
  mgr->Play(kTrain, false, Play::NoLimit, Group::effect);
  seconds(1);
  EXPECT_GT(source(0).time(), 0.9f);
  // At about 1 s of 2 the clip is still playing, so NoLimit would need a second source; OnlyOne
  // rewinds the existing one to 0 instead.
  mgr->Play(kTrain, false, Play::OnlyOne, Group::effect);
  EXPECT_EQ(mgr->SourceCount(), 1u);
  EXPECT_TRUE(source(0).isPlaying());
  EXPECT_FLOAT_EQ(source(0).time(), 0);
}

TEST_F(Sound, AReusedSourceReleasesItsOldClipUnlessAnotherSourceStillHoldsIt) {
  mgr->Play(kClick, false, Play::NoLimit, Group::effect);
  seconds(1);
  // The click on source 0 has ended, so the upgrade clip takes that source over. Nothing else
  // holds the click, and it leaves both the manager and the engine's audio service.
  mgr->Play(kUpgrade, false, Play::NoLimit, Group::effect);
  EXPECT_FALSE(mgr->IsLoaded(kClick));
  EXPECT_FALSE(audio().isLoaded(kClick));
  EXPECT_TRUE(mgr->IsLoaded(kUpgrade));
  seconds(1);

  // Two sources on the click; reusing the first leaves it held by the second.
  mgr->Play(kClick, false, Play::NoLimit, Group::effect);
  mgr->Play(kClick, false, Play::NoLimit, Group::effect);
  ASSERT_EQ(mgr->SourceCount(), 2u);
  seconds(1);
  // Source 0 is idle again and switches from the click to the train. Source 1 still holds the
  // click, so that clip stays loaded with one source in its list.
  mgr->Play(kTrain, false, Play::NoLimit, Group::effect);
  EXPECT_EQ(mgr->SourceAt(0)->clipName, kTrain);
  EXPECT_TRUE(mgr->IsLoaded(kClick));
  EXPECT_FALSE(mgr->IsLoaded(kUpgrade));  // nobody holds it any more
  ASSERT_NE(mgr->GetAllAS(kClick), nullptr);
  EXPECT_EQ(mgr->GetAllAS(kClick)->size(), 1u);
}

TEST_F(Sound, AGroupVolumeLowersItsPlayingSourcesAtOnceAndLeavesTheOtherGroup) {
  mgr->Play(kBgm, true, Play::NoLimit, Group::back);
  seconds(0.5);
  mgr->SetVoice(Group::back, 0.5f);
  EXPECT_FLOAT_EQ(source(0).volume(), 0.5f);
  // The music keeps source 0 busy, so the click lands on source 1, where it must have the effect
  // group's volume and not the lowered 0.5.
  mgr->PlayBtnEffect(BtnAudioType::Normal);
  EXPECT_FLOAT_EQ(source(1).volume(), 1.0f);
  EXPECT_FLOAT_EQ(mgr->GetVoice(Group::effect), 1.0f);
}

TEST_F(Sound, StopFadesToSilenceOverItsTimeThenStopsAndTheSourceStaysBusyMeanwhile) {
  mgr->Play(kBgm, true, Play::NoLimit, Group::back);
  seconds(0.5);
  mgr->Stop(kBgm, 1.0f);
  // This is halfway through the one-second fade, so the volume has to lie strictly between 0 and
  // 1.
  seconds(0.5);
  EXPECT_TRUE(source(0).isPlaying());
  EXPECT_GT(source(0).volume(), 0.0f);
  EXPECT_LT(source(0).volume(), 1.0f);
  mgr->Play(kBgm, true, Play::NoLimit, Group::back);  // the fading source is busy
  EXPECT_EQ(mgr->SourceCount(), 2u);
  // The fade has now had 1.1 s, just past its end. Source 1 plays the same clip but started after
  // the Stop call, so it goes on.
  seconds(0.6);
  EXPECT_FLOAT_EQ(source(0).volume(), 0.0f);
  EXPECT_FALSE(source(0).isPlaying());
  EXPECT_TRUE(source(1).isPlaying());

  mgr->Stop("Assets/Resources/Audio/NeverPlayed.mp3", 1.0f);  // nothing to fade
  mgr->PlayBtnEffect(BtnAudioType::Normal);
  EXPECT_FLOAT_EQ(source(0).volume(), 1.0f);  // handed out again at its group's volume
}

TEST_F(Sound, AClipThatCannotBeLoadedIsLoggedOnTheAudioChannelAndChangesNoPool) {
  LogHelper::Init();
  engine::LogCapture log;
  mgr->Play("Assets/Resources/Audio/Missing.mp3", false, Play::NoLimit, Group::effect);
  // The log setting is reached through the class and not through the fixture, so it is switched
  // off here to keep it from carrying over into later tests. The capture keeps what was already
  // written.
  XDebug::SetLogActive(LogHelper::NOLOG);
  EXPECT_TRUE(log.contains("[NoName]no audio:Assets/Resources/Audio/Missing.mp3"));
  EXPECT_EQ(mgr->SourceCount(), 0u);
  // The failed path gets no entry at all: the lookup gives null, not an empty list.
  EXPECT_EQ(mgr->GetAllAS("Assets/Resources/Audio/Missing.mp3"), nullptr);
  EXPECT_FALSE(mgr->IsLoaded("Assets/Resources/Audio/Missing.mp3"));
}

TEST_F(Sound, EachButtonKindPlaysItsClipAndOtherValuesPlayNothing) {
  const std::pair<BtnAudioType, const char*> kinds[] = {
      {BtnAudioType::Close, "Assets/Resources/Audio/BtnClose.mp3"},
      {BtnAudioType::Normal, "Assets/Resources/Audio/BtnClick.mp3"},
      {BtnAudioType::Upgrade, "Assets/Resources/Audio/Upgrade.mp3"},
      {BtnAudioType::NotEnough, "Assets/Resources/Audio/NotEnoughItem.mp3"},
      {BtnAudioType::JinBao, "Assets/Resources/Audio/jingbao.mp3"},
      {BtnAudioType::JiaSu, "Assets/Resources/Audio/_tonvo.mp3"}};
  // No time passes in this loop, so the earlier sounds stay busy and kind i always lands on source
  // i.
  for (size_t i = 0; i < std::size(kinds); ++i) {
    mgr->PlayBtnEffect(kinds[i].first);
    EXPECT_EQ(mgr->SourceAt(i)->clipName, kinds[i].second);
    EXPECT_TRUE(source(i).isPlaying());
    EXPECT_EQ(mgr->SourceAt(i)->aType, Group::effect);
  }
  // The value 9 matches none of the six kinds above, so the pool stays at six sources.
  mgr->PlayBtnEffect(static_cast<BtnAudioType>(9));
  EXPECT_EQ(mgr->SourceCount(), std::size(kinds));
}

TEST_F(Sound, ClearNoUseForgetsSilentSourcesAndDestroyAllTakesTheObject) {
  mgr->Play(kBgm, true, Play::NoLimit, Group::back);
  mgr->PlayBtnEffect(BtnAudioType::Normal);
  seconds(1);
  // After one second the 0.5 s click is silent and the 30 s music is not, so only the music's
  // source and clip survive.
  mgr->ClearNoUse();
  EXPECT_EQ(mgr->SourceCount(), 1u);
  EXPECT_FALSE(mgr->IsLoaded(kClick));
  EXPECT_TRUE(mgr->IsLoaded(kBgm));
  mgr->DestroyAll();
  // The object is looked up only after a step has let the world carry out the removal; mgr must
  // not be used from here on.
  world.step();
  EXPECT_EQ(world.find("AudioMgr"), nullptr);
}

}  // namespace
