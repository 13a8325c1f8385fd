/*
 * Fetches a promotion list, downloads its images on demand and feeds ready items to rotating play
 * units. Channel replies arrive in OnDataBack, where an image must pass ImageSize and then
 * ImageDamage before OnImageDown attaches one shared texture to the listed items with that
 * address. Play units ask for missing images through DownImg, which is held back by the in-flight
 * flags in imgstate and the retry times in backoff_. Units and callbacks keep a raw pointer to the
 * KRAD, so it must not move, and no unit may be updated after it is gone.
 */
#include "framework/ads/krad.h"

#include <fmt/format.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/common_tool.h"

namespace VURovev::AD::KRAD {

namespace {
constexpr int kMaxImageSide = 8192;
// A failed image is asked for again after 30 s, then 60 s, ... up to half an hour.
constexpr double kFirstRetrySeconds = 30;
constexpr double kLongestRetrySeconds = 1800;

// Without a world the time stays 0, so retry waits do not run out and play timers do not fire.
double gameTime() {
  engine::World* w = engine::World::current();
  return w ? w->time() : 0;
}

// An address for the log: without its query, which may carry tokens.
std::string forLog(const std::string& url) { return url.substr(0, url.find('?')); }

bool webAddress(const std::string& url) {
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// Does no bounds check: the caller must ensure that at + 4 bytes exist.
uint32_t be32(const Common::Bytes& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}
}  // namespace

std::optional<std::pair<int, int>> ImageSize(const Common::Bytes& d) {
  std::optional<std::pair<int, int>> size;
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The 24 bytes cover the signature (8), the chunk length (4), the chunk name at 12, the width at
  // 16 and the height at 20.
  if (d.size() >= 24 && std::equal(png, png + 8, d.begin()) && d[12] == 'I' && d[13] == 'H' && d[14] == 'D' &&
      d[15] == 'R') {
    // Clamped before the cast so that a huge value cannot turn negative; it then fails the side
    // limit below.
    size = {static_cast<int>(std::min<uint32_t>(be32(d, 16), 1u << 30)),
            static_cast<int>(std::min<uint32_t>(be32(d, 20), 1u << 30))};
  } else if (d.size() >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8' && (d[4] == '7' || d[4] == '9') &&
             d[5] == 'a') {
    // GIF stores its sizes low byte first: 0x40 0x01 is 64 + 256 = 320.
    size = {d[6] | (d[7] << 8), d[8] | (d[9] << 8)};
  } else if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    // Walk the segments up to the frame header.
    size_t i = 2;
    while (i + 4 <= d.size() && d[i] == 0xFF) {
      uint8_t marker = d[i + 1];
      size_t len = (size_t{d[i + 2]} << 8) | d[i + 3];
      // C4, C8 and CC lie inside the range but do not mark frame headers.
      bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        // The height is stored before the width, after the marker, the length and one precision
        // byte.
        if (i + 9 <= d.size()) size = {(d[i + 7] << 8) | d[i + 8], (d[i + 5] << 8) | d[i + 6]};
        break;
      }
      // The length counts its own two bytes, so a smaller value is malformed; the walk ends with
      // no size.
      if (len < 2) break;
      i += 2 + len;
    }
  }
  if (!size || size->first <= 0 || size->second <= 0 || size->first > kMaxImageSide || size->second > kMaxImageSide)
    return std::nullopt;
  return size;
}

namespace {

// The bytes a PNG's pixel rows take once inflated: one filter byte per row of each pass.
uint64_t pngRowBytes(uint64_t width, uint64_t height, int bitsPerPixel, bool interlaced) {
  // Rows are rounded up to whole bytes: 10 pixels at 1 bit take 2 bytes, plus the filter byte
  // makes 3. An empty pass adds nothing.
  auto rows = [&](uint64_t w, uint64_t h) { return w && h ? h * (1 + (w * static_cast<uint64_t>(bitsPerPixel) + 7) / 8) : 0; };
  if (!interlaced) return rows(width, height);
  // The seven passes: start and step across, start and step down.
  static constexpr std::array<std::array<int, 4>, 7> kPasses = {
      {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};
  uint64_t total = 0;
  for (const auto& p : kPasses) {
    // Counts the pixels a pass touches, rounded up: for width 10, start 4 and step 8 this is (10 -
    // 4 + 7) / 8 = 1. The guard keeps the unsigned subtraction from wrapping.
    const uint64_t w = width > static_cast<uint64_t>(p[0]) ? (width - p[0] + p[1] - 1) / p[1] : 0;
    const uint64_t h = height > static_cast<uint64_t>(p[2]) ? (height - p[2] + p[3] - 1) / p[3] : 0;
    total += rows(w, h);
  }
  return total;
}

// Checks each chunk's checksum and inflates the IDAT chunks as one continuous stream. The output
// is only counted, so the sink is overwritten freely. Errors inside the loops set `why` instead of
// returning, so that inflateEnd is reached.
std::string pngDamage(const Common::Bytes& d) {
  size_t at = 8;
  bool header = false, end = false;
  uint32_t width = 0, height = 0;
  int bitsPerPixel = 0;
  bool interlaced = false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return "cannot start decoding";
  uint64_t inflated = 0;
  int zrc = Z_OK;
  std::array<Bytef, 16384> sink;
  std::string why;
  while (why.empty() && !end) {
    if (at + 12 > d.size()) {
      why = "it ends inside a chunk";
      break;
    }
    const uint32_t len = be32(d, at);
    // Written as a subtraction so that a huge length cannot overflow a sum; the check above
    // ensures it does not wrap. The 12 bytes are length, name and checksum.
    if (len > d.size() - at - 12) {
      why = "a chunk runs past its end";
      break;
    }
    const uint8_t* type = d.data() + at + 4;
    const uint8_t* body = type + 4;
    // The checksum covers the name and the body but not the length field.
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, type, 4), body, len));
    if (crc != be32(d, at + 8 + len)) {
      why = fmt::format("chunk {} fails its checksum", std::string(reinterpret_cast<const char*>(type), 4));
      break;
    }
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    if (!header) {
      // Requiring 13 bytes here is what makes body[8], body[9] and body[12] valid to read.
      if (name != "IHDR" || len != 13) {
        why = "it does not begin with its header chunk";
        break;
      }
      width = be32(d, at + 8);
      height = be32(d, at + 12);
      const int depth = body[8], colour = body[9];
      // Samples per pixel, indexed by colour type; 0 marks undefined types. Colour type 6 at depth
      // 8 gives 4 * 8 = 32 bits per pixel.
      static constexpr std::array<int, 7> kChannels = {1, 0, 3, 1, 2, 0, 4};
      const int channels = colour < 7 ? kChannels[static_cast<size_t>(colour)] : 0;
      if (!channels || !(depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16) || body[12] > 1) {
        why = "its header names no pixel format";
        break;
      }
      bitsPerPixel = channels * depth;
      interlaced = body[12] == 1;
      header = true;
    } else if (name == "IDAT") {
      // zrc carries over between chunks; after the stream has ended, only empty IDAT chunks are
      // accepted.
      if (zrc == Z_STREAM_END) {
        if (len) why = "pixel data follows its end";
      } else {
        z.next_in = const_cast<Bytef*>(body);
        z.avail_in = len;
        while (z.avail_in > 0 && zrc == Z_OK) {
          z.next_out = sink.data();
          z.avail_out = static_cast<uInt>(sink.size());
          zrc = inflate(&z, Z_NO_FLUSH);
          inflated += sink.size() - z.avail_out;
          if (zrc == Z_BUF_ERROR) zrc = Z_OK;  // no progress possible until more input
        }
        if (zrc != Z_OK && zrc != Z_STREAM_END) why = "its pixel data does not decode";
      }
    } else if (name == "IEND") {
      end = true;
    }
    at += 12 + len;
  }
  // Whatever output is left once all input is in.
  while (why.empty() && zrc == Z_OK && inflated > 0) {
    z.next_out = sink.data();
    z.avail_out = static_cast<uInt>(sink.size());
    // With Z_FINISH zlib reports Z_BUF_ERROR while the stream is unfinished, so it means
    // "continue" if bytes came out and "cut off" if none did.
    zrc = inflate(&z, Z_FINISH);
    const uint64_t more = sink.size() - z.avail_out;
    inflated += more;
    if (zrc == Z_BUF_ERROR && more == 0) break;
    if (zrc == Z_BUF_ERROR) zrc = Z_OK;
  }
  inflateEnd(&z);
  if (!why.empty()) return why;
  if (zrc != Z_STREAM_END) return "its pixel data is cut off";
  // A 2x2 image at 32 bits per pixel must inflate to exactly 2 * (1 + 8) = 18 bytes.
  if (inflated != pngRowBytes(width, height, bitsPerPixel, interlaced)) return "its pixel data is not its size";
  return {};
}

// Sub-blocks from `at`, up to and past the empty one; false when they run off the end.
bool gifSubBlocks(const Common::Bytes& d, size_t& at) {
  // A block length may carry `at` past the end; the loop test then stops before any read.
  while (at < d.size()) {
    const size_t n = d[at++];
    if (n == 0) return true;
    at += n;
  }
  return false;
}

std::string gifDamage(const Common::Bytes& d) {
  size_t at = 13;
  if (d.size() < at) return "it ends inside its header";
  // The low three bits n give a colour table of 2^(n+1) entries of 3 bytes, so n = 7 skips 3 << 8
  // = 768 bytes.
  if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
  while (at < d.size()) {
    const uint8_t block = d[at++];
    if (block == 0x3B) return {};
    if (block == 0x21) {
      // The increment skips the extension's label byte, which precedes its sub-blocks.
      if (++at > d.size() || !gifSubBlocks(d, at)) return "an extension runs past its end";
    } else if (block == 0x2C) {
      if (at + 9 > d.size()) return "a frame header runs past its end";
      const uint8_t flags = d[at + 8];
      at += 9;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      // Skips the code size byte ahead of the pixel data. The sub-blocks are stepped over, not
      // decoded.
      if (++at > d.size() || !gifSubBlocks(d, at)) return "a frame runs past its end";
    } else {
      return fmt::format("block 0x{:02X} is no GIF block", block);
    }
  }
  return "it has no end mark";
}

// Checks segment lengths up to the start of the scan, then only that the last two bytes are the
// end mark; the coded data between is not examined.
std::string jpegDamage(const Common::Bytes& d) {
  size_t i = 2;
  while (i + 4 <= d.size() && d[i] == 0xFF) {
    const uint8_t marker = d[i + 1];
    const size_t len = (size_t{d[i + 2]} << 8) | d[i + 3];
    if (len < 2 || i + 2 + len > d.size()) return "a segment runs past its end";
    i += 2 + len;
    if (marker == 0xDA) break;  // the scan's coded data follows
  }
  if (d.size() < 2 || d[d.size() - 2] != 0xFF || d[d.size() - 1] != 0xD9) return "it is cut off before its end mark";
  return {};
}

}  // namespace

// OnDataBack calls this only after ImageSize has accepted the data, so the longer signatures have
// already been matched there.
std::string ImageDamage(const Common::Bytes& d) {
  if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P') return pngDamage(d);
  if (d.size() >= 6 && d[0] == 'G') return gifDamage(d);
  if (d.size() >= 2 && d[0] == 0xFF && d[1] == 0xD8) return jpegDamage(d);
  return "it is not a PNG, JPEG or GIF image";
}

void PlayUnit::Init(KRAD* m, ItemList list, float d) {
  mgr = m;
  playlist = std::move(list);
  dur = d;
}

void PlayUnit::OnUpdate() {
  if (!playing) return;
  // The timer starts at 0, so the first item is picked as soon as game time is above 0. With dur
  // 5, a pick at time 12 is followed by the next one after 17.
  if (gameTime() > timer) {
    timer = gameTime() + dur;
    // Replaces an item whose image did not arrive during its turn; the rotation does not wait for
    // it.
    NextItem();
    if (!curitem) return;
    if (!curitem->HasTexture() && mgr) mgr->DownImg(curitem->ImgUrl());
  }
  // Tested on every update, so an image arriving mid-turn is shown then, for what is left of the
  // turn. Clearing curitem first makes each pick play once.
  if (curitem && curitem->HasTexture()) {
    auto item = std::move(curitem);
    curitem.reset();
    if (OnPlay) OnPlay(*item);
  }
}

void PlayUnit_Order::NextItem() {
  if (playlist.empty()) return;
  curitem = playlist[curindex];
  curindex = (curindex + 1) % playlist.size();
}

void PlayUnit_Random::NextItem() {
  if (playlist.empty()) return;
  const int count = static_cast<int>(playlist.size());
  // A new order is drawn at the start of each round: with 3 items, at playcount 0, 3, 6. The
  // playlist does not change after Init, so curindex is back at 0 at the same moments.
  if (playcount % playlist.size() == 0) indexarr = Common::CommonTool::RandomNums(count, count);
  playcount += 1;
  curitem = playlist[static_cast<size_t>(indexarr[curindex])];
  curindex = (curindex + 1) % playlist.size();
}

KRAD::KRAD(std::string url, std::string id) : mainurl(std::move(url)), appid(std::move(id)) { QuestInfo(); }

void KRAD::QuestInfo() {
  RequestAdvertParams params;
  params.PackageName = appid;
  channle.Send(mainurl, params.GetBytes(), [this](const std::string& e, std::optional<Common::Bytes> data) {
    OnDataBack(MainKey, e, data);
  });
}

void KRAD::OnUpdate() {
  // Replies are handled first, so an image that arrives now can be shown by the units in the same
  // frame.
  channle.OnUpdate();
  for (size_t i = 0; i < playunitlist.size();) {
    if (playunitlist[i]->Closed()) {
      playunitlist.erase(playunitlist.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // OnPlay may call CreatPlayer, which can reallocate the list; the copied pointer and the index
    // loop stay valid then.
    auto unit = playunitlist[i];
    unit->OnUpdate();
    ++i;
  }
}

void KRAD::OnDataBack(const std::string& url, const std::string& erro, const std::optional<Common::Bytes>& data) {
  if (url == MainKey) {
    if (!erro.empty()) {
      engine::log::error("KRAD MainInfo Error:" + erro);
      return;
    }
    // An empty reply, or one without "list", is a list without promotions.
    Common::Bytes body = data && !data->empty() ? *data : Common::Bytes{'{', '}'};
    auto list = Common::JsonMessage::Deserialize<AdvertList>(body);  // unreadable: logged, the list stays
    if (!list) return;
    ItemList items;
    for (auto& info : list->list) items.push_back(std::make_shared<KRADItemStruct>(std::move(info)));
    // The new items start without textures, so their images are fetched again on demand, even for
    // addresses already seen.
    adlist = std::move(items);
    return;
  }
  // Cleared before any return; a flag left set would block DownImg for this address from then on.
  imgstate[url] = false;
  if (!erro.empty()) {
    failed(url, fmt::format("KRAD: image {} not downloaded: {}", forLog(url), erro), false);
    return;
  }
  if (!data) return;
  auto size = ImageSize(*data);
  if (!size) {
    failed(url, fmt::format("KRAD: {} is not a PNG, JPEG or GIF image of a usable size", forLog(url)), true);
    return;
  }
  // Decoded to the end before anything shows it: a good header on a damaged body is refused.
  if (std::string why = ImageDamage(*data); !why.empty()) {
    failed(url, fmt::format("KRAD: image {} is damaged ({}); not shown", forLog(url), why), true);
    return;
  }
  // Forgetting past failures makes a later one start again at the shortest wait and be logged.
  backoff_.erase(url);
  auto texture = std::make_shared<KRADTexture>();
  texture->width = size->first;
  texture->height = size->second;
  texture->data = *data;
  OnImageDown(url, texture);
}

void KRAD::DownAD(int pos) {
  if (!adlist) {
    engine::log::error("DownAD No Info");
    return;
  }
  for (const auto& item : GetADByPos(pos))
    if (!item->HasTexture()) DownImg(item->ImgUrl());
}

void KRAD::failed(const std::string& url, const std::string& why, bool error) {
  Backoff& b = backoff_[url];
  // Uses the count before this failure: 30, 60, 120, 240, 480, 960, then 1920 capped to 1800.
  // Limiting the exponent keeps the power small however long an image keeps failing.
  const double wait = std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::pow(2.0, std::min(b.failures, 16)));
  b.retryAt = gameTime() + wait;
  if (b.failures++ > 0) return;
  if (error)
    engine::log::error(why);
  else
    engine::log::warning(why);
}

void KRAD::DownImg(const std::string& url) {
  if (imgstate[url]) return;
  if (auto it = backoff_.find(url); it != backoff_.end() && gameTime() < it->second.retryAt) return;
  if (!webAddress(url)) {
    engine::log::error(fmt::format("KRAD: image address {} is not http or https; not fetched", forLog(url)));
    return;
  }
  imgstate[url] = true;
  // The address is captured by value because the callback runs after this call has returned.
  channle.Get(
      url, [this, url](const std::string& e, std::optional<Common::Bytes> data) { OnDataBack(url, e, data); },
      imageTimeoutMs, maxImageBytes);
}

bool KRAD::Downloading(const std::string& url) const {
  auto it = imgstate.find(url);
  return it != imgstate.end() && it->second;
}

void KRAD::OnImageDown(const std::string& url, const std::shared_ptr<KRADTexture>& texture) {
  if (!adlist) return;
  for (const auto& item : *adlist)
    if (item->ImgUrl() == url) item->texture = texture;
}

// Keeps list order and shares the items rather than copying them; before a list has arrived the
// result is empty.
template <class Match>
ItemList KRAD::select(Match match) const {
  ItemList out;
  if (adlist)
    for (const auto& item : *adlist)
      if (match(*item)) out.push_back(item);
  return out;
}

ItemList KRAD::GetADByPos(int pos) const {
  return select([pos](const KRADItemStruct& i) { return i.Pos() == pos; });
}
ItemList KRAD::GetADByImgUrl(const std::string& url) const {
  return select([&](const KRADItemStruct& i) { return i.ImgUrl() == url; });
}
ItemList KRAD::GetADByLinkUrl(const std::string& url) const {
  return select([&](const KRADItemStruct& i) { return i.LinkUrl() == url; });
}

void KRAD::ClearRes(int pos) {
  for (const auto& item : GetADByPos(pos))
    if (item->texture) {
      // Other items may share this texture, at other positions too; the flag makes HasTexture
      // false for them as well.
      item->texture->destroyed = true;
      item->texture->data.clear();
      item->texture.reset();
    }
}

void KRAD::ClearAllRes() {
  if (!adlist) return;
  for (const auto& item : *adlist)
    if (item->texture) {
      item->texture->destroyed = true;
      item->texture->data.clear();
      item->texture.reset();
    }
}

std::shared_ptr<PlayUnit> KRAD::CreatPlayer(int pos, PlayMode pm, float dur) {
  std::shared_ptr<PlayUnit> unit;
  if (pm == PlayMode::Random)
    unit = std::make_shared<PlayUnit_Random>();
  else
    unit = std::make_shared<PlayUnit_Order>();
  // The playlist is fixed here: a unit created before the list has arrived stays empty, and later
  // lists do not reach it.
  unit->Init(this, GetADByPos(pos), dur);
  playunitlist.push_back(unit);
  return unit;
}

}  // namespace VURovev::AD::KRAD
