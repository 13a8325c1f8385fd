#pragma once
// The cross-promotion client: asks the maker's promotion service for this game's list of
// promotions (a display position, an image address and a link address each), downloads their
// images on demand, and runs play units that rotate through the promotions of one position, in
// list order or in random rounds, handing each promotion whose image is ready to a display
// callable. Plain JSON over HTTP. Call OnUpdate once per frame; every completion runs inside it.
//
// Images are fetched only over http or https, with a time-out and a size cap, and only a reply
// that reads as an image (PNG, JPEG or GIF with a sensible size) becomes a texture: a promotion
// whose image failed is never handed out.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/json_message.h"
#include "framework/web_channel.h"

namespace VURovev::AD::KRAD {

struct RequestAdvertParams : Common::JsonMessage {
  std::string PackageName;
  MESSAGE_FIELDS(PackageName)
};

struct GameAdvertInfo {
  int32_t ClientType = 0;
  std::string ImgUrl;
  std::string LinkUrl;
  MESSAGE_FIELDS(ClientType, ImgUrl, LinkUrl)
};

struct AdvertList : Common::JsonMessage {
  std::vector<GameAdvertInfo> list;
  MESSAGE_FIELDS(list)
};

// A downloaded image: its size and bytes. Destroying it makes it count as none for every
// promotion that shares it.
struct KRADTexture {
  int width = 0;
  int height = 0;
  Common::Bytes data;
  bool destroyed = false;
};

// The size of a PNG, JPEG or GIF image; none when the bytes are not one.
std::optional<std::pair<int, int>> ImageSize(const Common::Bytes& data);
// Why an image whose header reads is not whole (a damaged or cut-off body); empty when it is. A
// PNG is decoded to its last row; a GIF or JPEG is walked block by block to its end mark.
std::string ImageDamage(const Common::Bytes& data);

class KRADItemStruct {
 public:
  explicit KRADItemStruct(GameAdvertInfo info) : m_info(std::move(info)) {}
  GameAdvertInfo m_info;
  std::shared_ptr<KRADTexture> texture;
  int Pos() const { return m_info.ClientType; }
  const std::string& ImgUrl() const { return m_info.ImgUrl; }
  const std::string& LinkUrl() const { return m_info.LinkUrl; }
  bool HasTexture() const { return texture && !texture->destroyed; }
};

using ItemList = std::vector<std::shared_ptr<KRADItemStruct>>;

class KRAD;

class PlayUnit {
 public:
  virtual ~PlayUnit() = default;
  std::function<void(const KRADItemStruct&)> OnPlay;

  void Init(KRAD* mgr, ItemList playlist, float dur);
  void Play() { playing = true; }
  void Close() { closed = true; }
  bool Closed() const { return closed; }
  void OnUpdate();
  const ItemList& Playlist() const { return playlist; }

 protected:
  virtual void NextItem() = 0;
  KRAD* mgr = nullptr;
  float dur = 0;
  ItemList playlist;
  std::shared_ptr<KRADItemStruct> curitem;
  bool playing = false;
  bool closed = false;
  double timer = 0;
};

class PlayUnit_Order : public PlayUnit {
 protected:
  void NextItem() override;
  size_t curindex = 0;
};

class PlayUnit_Random : public PlayUnit {
 protected:
  void NextItem() override;
  size_t curindex = 0;
  std::vector<int> indexarr;
  size_t playcount = 0;
};

class KRAD {
 public:
  static constexpr const char* MainKey = "Main";
  enum class PlayMode { Order = 0, Random = 1 };

  KRAD(std::string url, std::string appid);

  int imageTimeoutMs = 30000;
  std::size_t maxImageBytes = 4u << 20;

  bool HaveInfo() const { return adlist.has_value(); }
  void QuestInfo();
  void OnUpdate();
  void OnDataBack(const std::string& url, const std::string& erro, const std::optional<Common::Bytes>& data);
  void DownAD(int pos);
  void DownImg(const std::string& url);
  void OnImageDown(const std::string& url, const std::shared_ptr<KRADTexture>& texture);
  ItemList GetADByPos(int pos) const;
  ItemList GetADByImgUrl(const std::string& url) const;
  ItemList GetADByLinkUrl(const std::string& url) const;
  void ClearRes(int pos);
  void ClearAllRes();
  std::shared_ptr<PlayUnit> CreatPlayer(int pos, PlayMode pm, float dur);

  bool Downloading(const std::string& url) const;
  size_t PendingCount() const { return channle.PendingCount(); }

 private:
  template <class Match>
  ItemList select(Match match) const;
  Common::WebChannel channle;
  std::map<std::string, bool> imgstate;
  // Images that failed: not fetched again before `retryAt` (game time), the wait doubling with
  // each failure; only the first failure of an image is logged.
  struct Backoff {
    int failures = 0;
    double retryAt = 0;
  };
  std::map<std::string, Backoff> backoff_;
  void failed(const std::string& url, const std::string& why, bool error);
  std::optional<ItemList> adlist;
  std::vector<std::shared_ptr<PlayUnit>> playunitlist;
  std::string mainurl;
  std::string appid;
};

}  // namespace VURovev::AD::KRAD
