/*
 * Gathers helpers that identify the device, reduce bytes and text to ASCII, draw random numbers
 * and describe the host. The device id goes from a file in the chosen folder through an MD5 hash
 * into a cache guarded by a mutex; the file is read or made on the first request after start or a
 * folder change. Random draws share one source, which is the current world's generator when there
 * is a world.
 */
#include "framework/common_tool.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "framework/md5.h"
#include "framework/sdk/krsdk.h"

namespace VURovev::Common {

namespace {
constexpr const char* kDeviceIdFile = "device-id";

struct DeviceId {
  std::mutex mutex;
  std::optional<std::filesystem::path> folder;
  std::optional<std::string> machineId;  // __MachineID
};
DeviceId& deviceId() {
  static DeviceId d;
  return d;
}

engine::Random& randomSource() {
  if (engine::World* w = engine::World::current()) return w->random();
  static engine::Random fallback{std::random_device{}()};
  return fallback;
}

// Upper-case digits are refused, matching the lower-case form newIdentifier writes.
bool isHex32(const std::string& s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string newIdentifier() {
  std::random_device rd;
  std::string id;
  // Four values padded to eight digits each give the 32 characters isHex32 asks for; without the
  // padding a small value would shorten the id.
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", rd());
  return id;
}

// The identifier kept in the folder, made (and kept) when missing or damaged.
std::string deviceIdentifier(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kDeviceIdFile;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (isHex32(text)) return text;
    engine::log::warning(fmt::format("device id file {} is damaged (want 32 hexadecimal digits); made a new id",
                                     file.string()));
  }
  std::string id = newIdentifier();
  std::filesystem::create_directories(folder, ec);
  // Written beside the target and then renamed over it, so an interrupted write leaves no
  // half-written id under the real name.
  const std::filesystem::path temp = folder / (std::string(kDeviceIdFile) + ".tmp");
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << "\n";
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::rename(temp, file, ec);
  if (ec)
    engine::log::warning(fmt::format("cannot keep the device id in {} ({}); it lasts for this run only",
                                     file.string(), ec.message()));
  return id;
}

// C#-style ASCII: one '?' per UTF-16 unit of a non-ASCII character, one per invalid byte.
std::string asciiOf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // The lead byte gives the sequence length, and a stray continuation byte gives 0. A two-byte
    // letter becomes one '?', while a four-byte character, a surrogate pair in UTF-16, becomes
    // two.
    size_t len = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    bool valid = len > 0 && i + len <= text.size();
    for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    out += len == 4 ? "??" : "?";
    i += len;
  }
  return out;
}
}  // namespace

std::string CommonTool::GetMachineID() {
  DeviceId& d = deviceId();
  // Held through the file work, so two threads asking at once cannot make two different ids.
  std::lock_guard lock(d.mutex);
  if (!d.machineId) d.machineId = GetMD5String(deviceIdentifier(d.folder ? *d.folder : engine::dataDir()));
  return *d.machineId;
}

void CommonTool::SetDeviceIdFolder(std::filesystem::path folder) {
  DeviceId& d = deviceId();
  std::lock_guard lock(d.mutex);
  d.folder = std::move(folder);
  // Makes the next GetMachineID read the new folder instead of answering from the cache.
  d.machineId.reset();
}

std::string CommonTool::GetMD5String(std::string_view strText) { return md5Hex(asciiOf(strText)); }

std::string CommonTool::ByteToString(const std::vector<uint8_t>& bytes, bool istrim) {
  std::string out;
  out.reserve(bytes.size());
  for (uint8_t b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
  if (istrim) {
    size_t first = out.find_first_not_of('\0');
    if (first == std::string::npos) return "";
    // Only the outer NULs go: for 00 41 00 42 00 the first kept index is 1 and the last is 3, so
    // the three bytes 41 00 42 remain.
    out = out.substr(first, out.find_last_not_of('\0') - first + 1);
  }
  return out;
}

std::vector<int> CommonTool::RandomNums(int value, int count) { return RandomNums(0, value, count); }

std::vector<int> CommonTool::RandomNums(int startv, int endv, int count) {
  const int n = std::max(0, endv - startv);
  if (count > n || count < 0) {
    engine::log::error(fmt::format("RandomNums: {} distinct numbers wanted from {} to {}; giving {}", count, startv,
                                   endv - 1, count < 0 ? 0 : n));
    count = count < 0 ? 0 : n;
  }
  std::vector<int> pool(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) pool[static_cast<size_t>(i)] = i;
  std::vector<int> result(static_cast<size_t>(count));
  engine::Random& random = randomSource();
  // Each draw picks from the first n - j slots, then the last of them fills the gap, so no number
  // comes twice. With startv 5 and endv 9 the pool is 0 1 2 3; drawing slot 1 gives 6 and leaves 0
  // 3 2 for the next draw.
  for (int j = 0; j < count; ++j) {
    int r = random.range(0, n - j);
    result[static_cast<size_t>(j)] = startv + pool[static_cast<size_t>(r)];
    pool[static_cast<size_t>(r)] = pool[static_cast<size_t>(n - 1 - j)];
  }
  return result;
}

int CommonTool::RandomNumArr(const std::vector<int>& arr) {
  std::vector<int64_t> sums(arr.size());
  int64_t total = 0;
  // Running sums turn weights into ranges: 2, 0, 3 give 2, 2, 5, so a draw of 0 or 1 picks index 0
  // and a draw of 2 to 4 picks index 2. A weight of 0 adds no range and is passed over.
  for (size_t i = 0; i < arr.size(); ++i) sums[i] = total += arr[i];
  int limit = static_cast<int>(std::clamp<int64_t>(total, 0, INT32_MAX));
  int a = randomSource().range(0, limit);
  for (size_t i = 0; i < sums.size(); ++i)
    if (a < sums[i]) return static_cast<int>(i);
  return static_cast<int>(arr.size()) - 1;
}

engine::Vec3 CommonTool::PointOfLineAndPlane(engine::Vec3 point, engine::Vec3 direct, engine::Vec3 planeNormal,
                                             engine::Vec3 planePoint) {
  engine::Vec3 d = direct.normalized();
  // Distance along the unit direction, negative when the plane lies behind the point; the normal's
  // length cancels out. From the origin along (0, 0, 2) to a plane through (0, 0, 6) with normal
  // (0, 0, 1), t is 6.
  float t = engine::dot(planePoint - point, planeNormal) / engine::dot(d, planeNormal);
  return point + d * t;
}

uint32_t CommonTool::LocalIPUInt() {
  char host[256] = {};
  // One byte is held back so the zeroed buffer stays terminated even when the name fills it.
  if (gethostname(host, sizeof host - 1) != 0) return 0;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) return 0;
  uint32_t address = 0;
  for (addrinfo* a = list; a; a = a->ai_next)
    if (a->ai_family == AF_INET) {
      // s_addr holds the octets in network order; read as little-endian the first is the lowest.
      const auto* octets = reinterpret_cast<const uint8_t*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr);
      address = uint32_t(octets[0]) | uint32_t(octets[1]) << 8 | uint32_t(octets[2]) << 16 | uint32_t(octets[3]) << 24;
      break;
    }
  freeaddrinfo(list);
  return address;
}

std::string CommonTool::LocalIPStr() {
  uint32_t a = LocalIPUInt();
  if (a == 0) return "";
  return fmt::format("{}.{}.{}.{}", a & 255, (a >> 8) & 255, (a >> 16) & 255, a >> 24);
}

std::string CommonTool::GetOsVersion() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return fmt::format("{} {}", u.sysname, u.release);
}

std::string CommonTool::GetPhoneBrand() { return SDK::KRSDK::Ins().GetPhoneBrand(); }

std::string CommonTool::GetOperators() { return SDK::KRSDK::Ins().GetOperators(); }

}  // namespace VURovev::Common
