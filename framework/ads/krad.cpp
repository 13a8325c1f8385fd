#include "framework/ads/krad.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/common_tool.h"

namespace VURovev::AD::KRAD {

namespace {
constexpr int kMaxImageSide = 8192;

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

uint32_t be32(const Common::Bytes& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}
}  // namespace

std::optional<std::pair<int, int>> ImageSize(const Common::Bytes& d) {
  std::optional<std::pair<int, int>> size;
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (d.size() >= 24 && std::equal(png, png + 8, d.begin()) && d[12] == 'I' && d[13] == 'H' && d[14] == 'D' &&
      d[15] == 'R') {
    size = {static_cast<int>(std::min<uint32_t>(be32(d, 16), 1u << 30)),
            static_cast<int>(std::min<uint32_t>(be32(d, 20), 1u << 30))};
  } else if (d.size() >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8' && (d[4] == '7' || d[4] == '9') &&
             d[5] == 'a') {
    size = {d[6] | (d[7] << 8), d[8] | (d[9] << 8)};
  } else if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    // Walk the segments up to the frame header.
    size_t i = 2;
    while (i + 4 <= d.size() && d[i] == 0xFF) {
      uint8_t marker = d[i + 1];
      size_t len = (size_t{d[i + 2]} << 8) | d[i + 3];
      bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        if (i + 9 <= d.size()) size = {(d[i + 7] << 8) | d[i + 8], (d[i + 5] << 8) | d[i + 6]};
        break;
      }
      if (len < 2) break;
      i += 2 + len;
    }
  }
  if (!size || size->first <= 0 || size->second <= 0 || size->first > kMaxImageSide || size->second > kMaxImageSide)
    return std::nullopt;
  return size;
}

void PlayUnit::Init(KRAD* m, ItemList list, float d) {
  mgr = m;
  playlist = std::move(list);
  dur = d;
}

void PlayUnit::OnUpdate() {
  if (!playing) return;
  if (gameTime() > timer) {
    timer = gameTime() + dur;
    NextItem();
    if (!curitem) return;
    if (!curitem->HasTexture() && mgr) mgr->DownImg(curitem->ImgUrl());
  }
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
  channle.OnUpdate();
  for (size_t i = 0; i < playunitlist.size();) {
    if (playunitlist[i]->Closed()) {
      playunitlist.erase(playunitlist.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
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
    adlist = std::move(items);
    return;
  }
  imgstate[url] = false;
  if (!erro.empty()) {
    engine::log::warning(fmt::format("KRAD: image {} not downloaded: {}", forLog(url), erro));
    return;
  }
  if (!data) return;
  auto size = ImageSize(*data);
  if (!size) {
    engine::log::error(fmt::format("KRAD: {} is not a PNG, JPEG or GIF image of a usable size", forLog(url)));
    return;
  }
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

void KRAD::DownImg(const std::string& url) {
  if (imgstate[url]) return;
  if (!webAddress(url)) {
    engine::log::error(fmt::format("KRAD: image address {} is not http or https; not fetched", forLog(url)));
    return;
  }
  imgstate[url] = true;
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
  unit->Init(this, GetADByPos(pos), dur);
  playunitlist.push_back(unit);
  return unit;
}

}  // namespace VURovev::AD::KRAD
