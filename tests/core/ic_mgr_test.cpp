// The analytics dispatcher: back-ends chosen by the configuration assets, events reaching every
// back-end in order or only the chosen services, and the shipped back-end writing the desktop
// SDK's analytics log.
#include "core/ICMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/ICMgr_PLU.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/time_sources.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

using namespace InformationCollection;

// Back-ends are made by factories that take no arguments, so they share this one list instead of
// being handed one. It lives for the whole process, and a test has to clear it before relying on
// its content.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// A back-end that writes what it receives, with its name, into the journal.
class RecordingConfig : public ICConfigBase {
 public:
  // The name under which the back-end class is registered, such as "Test.B1". IcMgrPath hands it
  // out and the dispatcher finds the class by it.
  std::string backend;
  std::string IcMgrPath() const override { return backend; }
  void Read(const nlohmann::json& asset, std::string_view where) override {
    // The base reads its part of the asset first. A missing "backend" then becomes an empty
    // string, while one of another JSON kind makes value() throw.
    ICConfigBase::Read(asset, where);
    backend = asset.value("backend", "");
  }
};

// One class for each flag, alike in all but the flag, so that several distinguishable back-ends
// can run side by side.
template <IcSdkEnum Flag>
class Recording : public ICMgrBase {
 public:
  IcSdkEnum GetIcSdkEnum() const override { return Flag; }
  void Init(const ICConfigBase&) override { journal().push_back(name() + " init"); }
  void SendEvent(const std::string& key) override { journal().push_back(name() + " " + key); }
  void SendEvent(const std::string& key, const std::string& value) override {
    journal().push_back(name() + " " + key + "=" + value);
  }
  void SendEvent(const std::string& eventName, const EventParams& dict) override {
    // Only the number of parameters is recorded: two entries give "b1 e(2)".
    journal().push_back(name() + " " + eventName + "(" + std::to_string(dict.size()) + ")");
  }
  // Price and currency stay out of the entry; the test of the shipped back-end checks those.
  void BuyEvent(const std::string& commodityName, float price, CurrencyEnum c) override {
    journal().push_back(name() + " buy " + commodityName);
  }
  void Close() override { journal().push_back(name() + " close"); }
  // The name is the flag's number, so PLU gives "b1", FacebookAnalytics "b4" and Adjust "b64".
  // Being static, it can be had without an instance.
  static std::string name() { return "b" + std::to_string(static_cast<uint32_t>(Flag)); }
};

// Adds the test classes to the two registries and holds the returned registrations. It has to
// exist before ICMgr::Creat runs, since the configuration assets refer to the classes by these
// names.
struct Registrations {
  std::vector<engine::Registration> r;
  Registrations() {
    r.push_back(icConfigClasses().add("Test.RecordingConfig", [] { return std::make_unique<RecordingConfig>(); }));
    r.push_back(icMgrClasses().add("Test.B1", [] { return std::make_unique<Recording<IcSdkEnum::PLU>>(); }));
    r.push_back(icMgrClasses().add("Test.B2", [] { return std::make_unique<Recording<IcSdkEnum::AppsFlyer>>(); }));
    r.push_back(
        icMgrClasses().add("Test.B4", [] { return std::make_unique<Recording<IcSdkEnum::FacebookAnalytics>>(); }));
    r.push_back(icMgrClasses().add("Test.B64", [] { return std::make_unique<Recording<IcSdkEnum::Adjust>>(); }));
  }
};

// A world over a temporary asset folder. Members are destroyed in reverse order: the world goes
// first, then the assets it was given a plain pointer to, then the folder they were read from.
// Configurations are written before start().
struct IcWorld {
  test_support::TempDir dir;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::World> world;
  void config(const std::string& file, const std::string& json) {
    dir.write("Resources/InformationCollection/" + file, json);
  }
  void start() {
    // Gives the folder a Resources directory even when a test writes no configuration.
    dir.write("Resources/.keep", "");
    assets = std::make_unique<engine::Assets>(dir.path());
    world = std::make_unique<engine::World>();
    world->setAssets(assets.get());
  }
};

TEST(ICMgr, ConfigurationAssetsChooseTheBackEndsInOrder) {
  Registrations reg;
  journal().clear();
  IcWorld w;
  // The letter in front of each file name fixes the order. The back-ends start as a, c, d, e,
  // which is b1, b4, b2, b64, and not in the order of their flag numbers.
  w.config("a_plu.json", R"({"type": "Test.RecordingConfig", "isEnabled": true, "backend": "Test.B1"})");
  w.config("b_off.json", R"({"type": "Test.RecordingConfig", "isEnabled": false, "backend": "Test.B2"})");
  w.config("c_fb.json", R"({"type": "Test.RecordingConfig", "isEnabled": true, "backend": "Test.B4"})");
  w.config("d_af.json", R"({"type": "Test.RecordingConfig", "isEnabled": true, "backend": "Test.B2"})");
  w.config("e_adjust.json", R"({"type": "Test.RecordingConfig", "isEnabled": true, "backend": "Test.B64"})");
  // The last three assets yield no back-end but a log message each: a class name nobody
  // registered, an asset of another type, and a text where "isEnabled" needs a boolean. None of
  // them stops the others from loading.
  w.config("f_missing.json", R"({"type": "Test.RecordingConfig", "isEnabled": true, "backend": "Test.Nothing"})");
  w.config("g_other.json", R"({"type": "Some.OtherAsset"})");
  w.config("h_bad.json", R"({"type": "Test.RecordingConfig", "isEnabled": "yes", "backend": "Test.B1"})");
  w.start();
  // Capturing has to begin before Creat, which reads the assets and reports the bad ones.
  engine::LogCapture log;
  ICMgr* ic = ICMgr::Creat();
  ASSERT_NE(ic, nullptr);
  // A second call returns the same object and starts no back-end again, as the single object and
  // the four init entries below confirm.
  EXPECT_EQ(ICMgr::Creat(), ic);
  EXPECT_EQ(w.world->roots().size(), 1u);  // one "ICMgr" object
  // Eight assets leave four back-ends: one is disabled and three cannot be used.
  EXPECT_EQ(ic->ICBases().size(), 4u);
  EXPECT_TRUE(log.contains("InformationCollection/f_missing names the back-end Test.Nothing"));
  EXPECT_TRUE(log.contains("InformationCollection/g_other is no analytics configuration"));
  EXPECT_TRUE(log.contains("h_bad: \"isEnabled\" must be true or false"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"b1 init", "b4 init", "b2 init", "b64 init"}));

  struct Case {
    IcSdkEnum ask;
    std::vector<std::string> reached;
  };
  // The flags combine as bits: PLU with Adjust is 1 + 64 and reaches b1 and b64. The order is that
  // of the configurations, not of the request, so AppsFlyer with FacebookAnalytics still reaches
  // b4 before b2. A service without a back-end reaches nobody.
  const std::vector<Case> cases = {
      {IcSdkEnum::All, {"b1", "b4", "b2", "b64"}},
      {IcSdkEnum::PLU, {"b1"}},
      {IcSdkEnum::PLU | IcSdkEnum::Adjust, {"b1", "b64"}},
      {IcSdkEnum::AppsFlyer | IcSdkEnum::FacebookAnalytics, {"b4", "b2"}},
      {IcSdkEnum::TalkingData, {}},
  };
  for (const Case& c : cases) {
    journal().clear();
    ic->SendEvent("k", c.ask);
    std::vector<std::string> expected;
    for (const auto& b : c.reached) expected.push_back(b + " k");
    // Comparing the whole journal also catches a back-end that was reached without being asked, or
    // reached twice.
    EXPECT_EQ(journal(), expected) << static_cast<uint32_t>(c.ask);
  }
  // The other forms of sending take the same service mask: each arrives at b1 alone, through its
  // own overload.
  journal().clear();
  ic->SendEvent("k", "v", IcSdkEnum::PLU);
  ic->SendEvent("e", EventParams{{"a", "1"}, {"b", "2"}}, IcSdkEnum::PLU);
  ic->BuyEvent("车", 30000.0f, IcSdkEnum::PLU, CurrencyEnum::USD);
  EXPECT_EQ(journal(), (std::vector<std::string>{"b1 k=v", "b1 e(2)", "b1 buy 车"}));

  journal().clear();
  w.world.reset();  // the end of the run closes every back-end once
  EXPECT_EQ(journal(), (std::vector<std::string>{"b1 close", "b4 close", "b2 close", "b64 close"}));
}

TEST(ICMgr, NoConfigurationMeansNoBackEndAndEveryCallDoesNothing) {
  IcWorld w;
  w.start();
  ICMgr* ic = ICMgr::Creat();
  // No configuration is a valid state: the dispatcher exists with an empty list, and the sends and
  // the frame after it must simply pass.
  EXPECT_TRUE(ic->ICBases().empty());
  ic->SendEvent("x", IcSdkEnum::All);
  w.world->step();
}

TEST(ICMgr, ShippedBackEndWritesTheDesktopAnalyticsLogInOrder) {
  test_support::TempDir data;
  // The wall clock is pinned so that the log's time is known: 1767225600 seconds after the epoch
  // is 2026-01-01 00:00:00 UTC, the text expected in the first line.
  engine::desktop_sdk::setup({.dataFolder = data.path(), .settings = engine::DesktopSdkSettings{}, .wallClock = [] {
                                return std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}};
                              }});
  // Uses the assets shipped with the program instead of a temporary folder, so this also checks
  // that they enable exactly one back-end.
  engine::Assets assets(engine::Assets::defaultRoot());
  engine::World world;
  world.setAssets(&assets);
  ICMgr* ic = ICMgr::Creat();
  ASSERT_EQ(ic->ICBases().size(), 1u);
  EXPECT_EQ(ic->ICBases()[0]->GetIcSdkEnum(), IcSdkEnum::PLU);
  ic->SendEvent("Start", IcSdkEnum::All);
  ic->SendEvent("LoginTime", "19:00", IcSdkEnum::All);
  ic->BuyEvent("车", 30000.0f, IcSdkEnum::All, CurrencyEnum::USD);
  ic->SendEvent("GameOver", EventParams{{"score", "9999"}, {"seconds", "56"}}, IcSdkEnum::All);
  ic->SendEvent("Elsewhere", IcSdkEnum::AppsFlyer);  // no back-end of that service
  // Replaces the set-up before the log is read, so the desktop SDK no longer works with this
  // test's folder and clock.
  engine::desktop_sdk::setup({});

  std::ifstream in(data.path() / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // The log holds one JSON object a line. A line that is not valid JSON makes parse throw, which
  // fails the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Five calls but four lines: the event for AppsFlyer finds no back-end and leaves no trace.
  ASSERT_EQ(lines.size(), 4u);
  // Comparing parsed values makes key order and spacing irrelevant.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event": "Start", "params": {}, "time": "2026-01-01T00:00:00.000Z",
                                                "via": "ICMgr"})"));
  // An event with a single value is logged as a parameter object whose one key is "value".
  EXPECT_EQ(lines[1]["params"], nlohmann::json::parse(R"({"value": "19:00"})"));
  EXPECT_EQ(lines[2]["event"], "purchase");
  // A purchase becomes an event of its own with text parameters, so the price 30000.0f has to come
  // out as "30000", without decimals.
  EXPECT_EQ(lines[2]["params"], nlohmann::json::parse(R"({"commodity": "车", "price": "30000", "currency": "USD"})"));
  EXPECT_EQ(lines[3]["params"]["seconds"], "56");
}

}  // namespace
