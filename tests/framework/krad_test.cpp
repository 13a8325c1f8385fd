// The cross-promotion client against a service and image server on 127.0.0.1: the list request,
// image downloads shared by address, ordered and random rotation, and images that fail.
#include "framework/ads/krad.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/log.h"
#include "engine/time_sources.h"
#include "engine/world.h"
#include "support/loopback_server.h"

namespace {

using namespace std::chrono_literals;
using namespace VURovev::AD::KRAD;
using test_support::LoopbackServer;

// The smallest header that reads as a PNG of w x h.
std::string pngHeader(int w, int h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit lengths, here 8 and below 5, keep the zero bytes; a plain literal would end at
  // the first one.
  s += std::string("\0\0\0\x0dIHDR", 8);
  // Width and height go out with the highest byte first, so 300 becomes 00 00 01 2C.
  for (int v : {w, h})
    for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 255);
  // No checksum follows the header, which is enough to read the size but not to pass as a whole
  // image.
  s += std::string("\x08\x06\0\0\0", 5);
  return s;
}

void put32(std::string& s, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 255);
}

void chunk(std::string& png, const char* type, const std::string& body) {
  // The length counts the body alone, while the checksum covers the type and the body. An empty
  // IEND therefore takes 4 + 4 + 0 + 4 = 12 bytes.
  put32(png, static_cast<uint32_t>(body.size()));
  std::string typed = std::string(type, 4) + body;
  png += typed;
  put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A whole w x h PNG (8-bit RGBA, every row unfiltered): the header's chunk, the pixels, the end.
// `rows` other than h makes a PNG whose pixels are not the header's size.
std::string png(int w, int h, int rows = -1) {
  std::string s = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32(header, static_cast<uint32_t>(w));
  put32(header, static_cast<uint32_t>(h));
  header += std::string("\x08\x06\0\0\0", 5);
  chunk(s, "IHDR", header);
  // Each row is one filter byte, zero for unfiltered, and four bytes per pixel. At 40 x 30 that is
  // 30 * 161 = 4830 bytes, and with rows = 29 only 4669.
  std::string pixels(static_cast<size_t>(rows < 0 ? h : rows) * (1 + 4 * static_cast<size_t>(w)), '\0');
  std::string packed(compressBound(static_cast<uLong>(pixels.size())), '\0');
  // Goes in as the room available, the worst case from compressBound, and comes back as the size
  // used; the resize drops the unused tail.
  uLongf n = static_cast<uLongf>(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(pixels.data()),
           static_cast<uLong>(pixels.size()));
  packed.resize(n);
  chunk(s, "IDAT", packed);
  chunk(s, "IEND", "");
  return s;
}

// Members are destroyed in reverse order, so the client goes before the world, the clock and the
// server it was talking to.
struct PromoWorld {
  LoopbackServer server;
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<KRAD> krad;
  std::vector<std::string> shown;  // link addresses handed to the display, in order

  PromoWorld() {
    engine::WorldOptions o;
    o.sources = clock.sources();
    world = std::make_unique<engine::World>(o);
    for (const char* name : {"a", "b", "c", "shared"})
      server.get(std::string("/img/") + name + ".png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(png(300, 300), "image/png");
      });
    server.get("/img/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.get("/img/text.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not an image</html>", "text/html");
    });
  }
  // Call it before start(), so that the answer is in place when the client asks for its list. The
  // handler keeps its own copy of the text because it outlives the argument.
  void list(const std::string& json) {
    server.post("/promo", [json](const httplib::Request&, httplib::Response& res) {
      res.set_content(json, "application/json");
    });
  }
  std::string img(const char* name) const { return server.url(std::string("/img/") + name); }
  // The link doubles as a short label: it is what ends up in shown, and what GetADByLinkUrl looks
  // for.
  std::string entry(int pos, const char* image, const char* link) const {
    return R"({"ClientType": )" + std::to_string(pos) + R"(, "ImgUrl": ")" + img(image) + R"(", "LinkUrl": ")" + link +
           R"("})";
  }
  void start() { krad = std::make_unique<KRAD>(server.url("/promo"), "com.station.game"); }
  // The client is not driven by the world, so each frame calls OnUpdate after the world's step.
  // The tests count 60 of these frames as one second.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(world->clock().fixedStep);
      world->step();
      krad->OnUpdate();
    }
  }
  // Frames until the client awaits nothing (real time passes for the transfers).
  void settle() {
    // A real-time limit, so a transfer that hangs fails the check below instead of looping
    // forever. Every pass also runs a frame, so game time moves on by an unpredictable number of
    // frames.
    auto until = std::chrono::steady_clock::now() + 10s;
    do {
      std::this_thread::sleep_for(2ms);
      step();
    } while (krad->PendingCount() > 0 && std::chrono::steady_clock::now() < until);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(krad->PendingCount(), 0u);
  }
  std::shared_ptr<PlayUnit> unit(int pos, KRAD::PlayMode mode, float dur) {
    auto u = krad->CreatPlayer(pos, mode, dur);
    // Writes into this object, so a unit must not play after its PromoWorld is gone.
    u->OnPlay = [this](const KRADItemStruct& item) { shown.push_back(item.LinkUrl()); };
    return u;
  }
};

TEST(Krad, AsksForTheListAndKeepsItInOrder) {
  PromoWorld w;
  w.list("{\"list\": [" + w.entry(2, "a.png", "A") + "," + w.entry(1, "b.png", "B") + "," + w.entry(2, "c.png", "C") +
         "]}");
  w.start();
  auto early = w.unit(2, KRAD::PlayMode::Order, 1);  // made before the list arrived: empty for good
  early->Play();
  w.settle();
  ASSERT_TRUE(w.krad->HaveInfo());
  auto req = w.server.received().at(0);
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.body, R"({"PackageName":"com.station.game"})");
  // B belongs to position 1 and stood between the two in the list; leaving it out must not disturb
  // the order of A and C.
  auto pos2 = w.krad->GetADByPos(2);
  ASSERT_EQ(pos2.size(), 2u);
  EXPECT_EQ(pos2[0]->LinkUrl(), "A");
  EXPECT_EQ(pos2[1]->LinkUrl(), "C");
  EXPECT_EQ(w.krad->GetADByLinkUrl("B").size(), 1u);
  // Two seconds, twice the period of the early unit, and still nothing is handed out.
  w.step(120);
  EXPECT_TRUE(w.shown.empty());
  EXPECT_TRUE(early->Playlist().empty());
}

TEST(Krad, MissingOrBrokenListsAndFailedRequests) {
  {
    PromoWorld w;
    w.list("{}");
    w.start();
    w.settle();
    EXPECT_TRUE(w.krad->HaveInfo());  // no "list": a list without promotions
    EXPECT_TRUE(w.krad->GetADByPos(1).empty());
  }
  {
    PromoWorld w;
    // Cut off in the middle of the array: the list is refused as a whole and HaveInfo stays false,
    // unlike the valid empty object above.
    w.list("{\"list\": [");
    engine::LogCapture log;
    w.start();
    w.settle();
    EXPECT_FALSE(w.krad->HaveInfo());
    EXPECT_TRUE(log.contains("AdvertList"));
  }
  {
    PromoWorld w;
    w.server.post("/promo", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    engine::LogCapture log;
    w.start();
    w.settle();
    EXPECT_FALSE(w.krad->HaveInfo());
    EXPECT_TRUE(log.contains("KRAD MainInfo Error:"));
    // Asking for images without a list is reported in the log instead of failing.
    w.krad->DownAD(1);
    EXPECT_TRUE(log.contains("DownAD No Info"));
  }
}

TEST(Krad, OrderedUnitHandsEachPromotionInItsPeriod) {
  PromoWorld w;
  w.list("{\"list\": [" + w.entry(2, "a.png", "A") + "," + w.entry(2, "b.png", "B") + "," + w.entry(2, "c.png", "C") +
         "]}");
  w.start();
  w.settle();
  // The images are fetched first, because a unit hands out only promotions whose image has
  // arrived; otherwise turns would pass without a display.
  w.krad->DownAD(2);
  w.settle();
  auto u = w.unit(2, KRAD::PlayMode::Order, 5);
  u->Play();
  // The first promotion comes with the first frame, not after a full period.
  w.step();
  EXPECT_EQ(w.shown, std::vector<std::string>{"A"});
  // 300 frames are 5 seconds, exactly one period, so one more promotion is due. After C the order
  // starts again at A.
  w.step(60 * 5);
  EXPECT_EQ(w.shown, (std::vector<std::string>{"A", "B"}));
  w.step(60 * 5);
  w.step(60 * 5);
  EXPECT_EQ(w.shown, (std::vector<std::string>{"A", "B", "C", "A"}));
  // A closed unit is dropped and hands nothing more.
  u->Close();
  // 20 seconds would have brought four more promotions, but the count stays at 4.
  w.step(60 * 20);
  EXPECT_EQ(w.shown.size(), 4u);
}

TEST(Krad, RandomUnitShowsEveryPromotionOncePerRound) {
  PromoWorld w;
  w.list("{\"list\": [" + w.entry(3, "a.png", "A") + "," + w.entry(3, "b.png", "B") + "," + w.entry(3, "c.png", "C") +
         "]}");
  w.start();
  w.settle();
  w.krad->DownAD(3);
  w.settle();
  auto u = w.unit(3, KRAD::PlayMode::Random, 1);
  u->Play();
  // One promotion comes in the first frame and one every 60 frames after it, so the ninth is due
  // around frame 481; the rest is slack.
  w.step(60 * 9 + 1);
  ASSERT_GE(w.shown.size(), 9u);
  for (size_t round = 0; round < 3; ++round) {
    // Each slice of three is compared as a set: the order within a round is free, but no promotion
    // may come back before the other two have been shown.
    std::set<std::string> seen(w.shown.begin() + round * 3, w.shown.begin() + round * 3 + 3);
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"})) << "round " << round;
  }
}

TEST(Krad, ImagesAreSharedFetchedOnDemandAndFailuresAreNeverShown) {
  PromoWorld w;
  // The same image address stands under positions 1 and 4. The other three entries of position 1
  // each fail in their own way: a missing file, a body that is no image, and an address that is
  // not http.
  w.list("{\"list\": [" + w.entry(1, "shared.png", "S1") + "," + w.entry(4, "shared.png", "S2") + "," +
         w.entry(1, "missing.png", "M") + "," + w.entry(1, "text.png", "T") + "," +
         R"({"ClientType": 1, "ImgUrl": "file:///etc/passwd", "LinkUrl": "F"})" + "]}");
  engine::LogCapture log;
  w.start();
  w.settle();
  w.krad->DownImg(w.img("shared.png"));
  EXPECT_TRUE(w.krad->Downloading(w.img("shared.png")));
  w.krad->DownImg(w.img("shared.png"));  // already running: no second request
  w.settle();
  // One request for the list and one for the image.
  EXPECT_EQ(w.server.receivedCount(), 2u);
  auto s1 = w.krad->GetADByLinkUrl("S1")[0];
  auto s2 = w.krad->GetADByLinkUrl("S2")[0];
  ASSERT_TRUE(s1->HasTexture());
  // Compares the pointers: both promotions hold the same texture object, not two equal ones.
  EXPECT_EQ(s1->texture, s2->texture);
  EXPECT_EQ(s1->texture->width, 300);

  // The unit chooses each promotion in turn; only those whose image arrived are handed out.
  auto u = w.unit(1, KRAD::PlayMode::Order, 0.5f);
  u->Play();
  // Each pass is 30 frames, the unit's half-second period, and then lets any download that the
  // turn started finish. Eight passes give each of the four promotions about two turns.
  for (int i = 0; i < 8; ++i) {
    w.step(30);
    w.settle();
  }
  for (const auto& link : w.shown) EXPECT_EQ(link, "S1");
  EXPECT_GE(w.shown.size(), 1u);
  EXPECT_TRUE(log.contains("file:///etc/passwd is not http or https"));
  EXPECT_TRUE(log.contains("text.png is not a PNG, JPEG or GIF"));
  EXPECT_TRUE(log.contains("missing.png not downloaded"));
  EXPECT_FALSE(w.krad->GetADByLinkUrl("M")[0]->HasTexture());

  // Cleared images count as none for every promotion that shared them, and come again on demand.
  w.krad->ClearRes(1);
  EXPECT_FALSE(s2->HasTexture());
  size_t before = w.server.receivedCount();
  w.krad->DownAD(4);
  w.settle();
  // Position 4 has a single image, so exactly one new request is expected.
  EXPECT_EQ(w.server.receivedCount(), before + 1);
  EXPECT_TRUE(s2->HasTexture());
}

TEST(Krad, OversizedImagesAreRefused) {
  PromoWorld w;
  w.server.get("/img/huge.png", [](const httplib::Request&, httplib::Response& res) {
    // The header alone gives an acceptable size of 300 x 300, while the body is over 64 KiB.
    res.set_content(pngHeader(300, 300) + std::string(64 * 1024, 'x'), "image/png");
  });
  w.list("{\"list\": [" + w.entry(1, "huge.png", "H") + "]}");
  w.start();
  w.settle();
  // Lowered before the download starts; 16 KiB is far below the size of the body.
  w.krad->maxImageBytes = 16 * 1024;
  w.krad->DownAD(1);
  w.settle();
  EXPECT_FALSE(w.krad->GetADByLinkUrl("H")[0]->HasTexture());
}

// A header that reads on a body that does not: each is refused before it could be shown.
TEST(Krad, AnImageIsDecodedWholeBeforeItIsShown) {
  auto bytes = [](const std::string& s) { return VURovev::Common::Bytes(s.begin(), s.end()); };
  const std::string good = png(40, 30);
  std::string flipped = good;
  // The last 12 bytes are the IEND chunk and the 4 before them the checksum of IDAT, so the 20th
  // from the end still lies in the IDAT body and that checksum no longer matches.
  flipped[good.size() - 20] ^= 0x5A;  // inside the pixel data
  // One row short, but with correct checksums, so the fault shows only when the unpacked size is
  // compared with the header.
  const std::string wrongSize = png(40, 30, 29);
  const std::string gif("GIF89a\x01\x00\x01\x00\x00\x00\x00" "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00" "\x02\x02\x44\x01\x00" "\x3B", 29);
  const std::string jpeg("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x40\x00\x80\x01\x01\x11\x00\xFF\xDA\x00\x02\x12\x34\xFF\xD9", 23);
  struct Case {
    const char* name;
    std::string data;
    const char* why;  // empty: whole
  } cases[] = {
      {"a whole PNG", good, ""},
      {"a PNG cut in half", good.substr(0, good.size() / 2), "inside a chunk"},
      {"a PNG without its end", good.substr(0, good.size() - 12), "ends inside a chunk"},
      {"a damaged byte in the pixels", flipped, "fails its checksum"},
      {"rows missing", wrongSize, "not its size"},
      {"a header and noise", pngHeader(300, 300) + std::string(4000, 'x'), "fails its checksum"},
      {"a whole GIF", gif, ""},
      {"a GIF cut off", gif.substr(0, gif.size() - 1), "no end mark"},
      {"a whole JPEG", jpeg, ""},
      {"a JPEG cut off", jpeg.substr(0, jpeg.size() - 2), "cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = ImageDamage(bytes(c.data));
    // Whole images need a branch of their own: searching for an empty text succeeds in any message
    // and would prove nothing.
    if (*c.why == 0)
      EXPECT_EQ(why, "");
    else
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// An image that fails is not fetched again on every rotation, nor logged each time: it waits,
// longer after each failure.
TEST(Krad, AFailedImageIsAskedForAgainOnlyAfterAWait) {
  PromoWorld w;
  w.server.get("/img/torn.png", [](const httplib::Request&, httplib::Response& res) {
    // The request itself succeeds and the header reads well, so this image fails at decoding,
    // whereas missing.png fails at the download.
    res.set_content(png(300, 300).substr(0, 200), "image/png");
  });
  w.list("{\"list\": [" + w.entry(1, "torn.png", "T") + "," + w.entry(1, "missing.png", "M") + "]}");
  engine::LogCapture log;
  w.start();
  w.settle();
  auto u = w.unit(1, KRAD::PlayMode::Order, 0.5f);
  u->Play();
  // Counts the requests for one path; each comparison adds 0 or 1.
  auto asked = [&](const char* path) {
    size_t n = 0;
    for (const auto& r : w.server.received()) n += r.path == path;
    return n;
  };
  for (int i = 0; i < 40; ++i) {  // 20 s of rotation, a promotion every half second
    w.step(30);
    w.settle();
  }
  // The two promotions take turns, so each came up about 20 times in these 20 seconds, yet was
  // requested once.
  EXPECT_EQ(asked("/img/torn.png"), 1u);
  EXPECT_EQ(asked("/img/missing.png"), 1u);
  EXPECT_EQ(log.count("torn.png is damaged"), 1u);
  EXPECT_EQ(log.count("missing.png not downloaded"), 1u);
  EXPECT_TRUE(w.shown.empty());
  // Another 20 seconds bring the total to at least 40, enough for one retry after the 30. That
  // retry fails too and starts a longer wait, so the count stops at 2.
  for (int i = 0; i < 40; ++i) {  // past the first wait of 30 s
    w.step(30);
    w.settle();
  }
  EXPECT_EQ(asked("/img/torn.png"), 2u);
  EXPECT_EQ(log.count("torn.png is damaged"), 1u) << "logged once, not on every try";
}

TEST(Krad, ImageSizesOfEachFormat) {
  auto bytes = [](const std::string& s) { return VURovev::Common::Bytes(s.begin(), s.end()); };
  EXPECT_EQ(ImageSize(bytes(pngHeader(120, 80))), (std::pair<int, int>{120, 80}));
  // GIF stores its sizes with the low byte first, so 10 00 reads as 16 and 20 00 as 32. The first
  // ten bytes are enough.
  EXPECT_EQ(ImageSize(bytes(std::string("GIF89a\x10\x00\x20\x00", 10))), (std::pair<int, int>{16, 32}));
  // The reader has to step over the FF E0 segment, whose length of 4 includes the length field, to
  // reach FF C0. Height comes first there, 64 and then 128, but the result is width and height.
  std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\x40\x00\x80", 17);
  EXPECT_EQ(ImageSize(bytes(jpeg)), (std::pair<int, int>{128, 64}));
  // A zero side, an excessive one, a cut signature and empty input all give no size rather than a
  // wrong one.
  EXPECT_FALSE(ImageSize(bytes(pngHeader(0, 10))));
  EXPECT_FALSE(ImageSize(bytes(pngHeader(100000, 10))));
  EXPECT_FALSE(ImageSize(bytes("\x89PNG")));
  EXPECT_FALSE(ImageSize({}));
}

}  // namespace
