#pragma once
// Small stateless helpers of the framework: the device id, MD5 text, distinct and weighted random
// picks, a line meeting a plane, and the device's address and system description.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace VURovev::Common {

class CommonTool {
 public:
  // The MD5 of this device's identifier, computed once per run. On the desktop the identifier is
  // a random id made on first use and kept in the data folder (not a hardware fingerprint).
  static std::string GetMachineID();
  // Where the device identifier is kept (default: the engine's data folder); forgets the id
  // computed so far.
  static void SetDeviceIdFolder(std::filesystem::path folder);

  // MD5 of the text's ASCII bytes (each non-ASCII character counts as '?'), 32 lower-case digits.
  static std::string GetMD5String(std::string_view strText);
  // The bytes as ASCII ('?' for bytes above 127); with istrim, NULs trimmed from both ends.
  static std::string ByteToString(const std::vector<uint8_t>& bytes, bool istrim);

  static std::vector<int> RandomNums(int value, int count);
  // count distinct integers from startv to endv - 1 in random order; a count beyond the range is
  // cut to the range, with an error in the log.
  static std::vector<int> RandomNums(int startv, int endv, int count);
  // An index picked with probability proportional to its weight; the last index when no weight
  // counts, -1 for no weights.
  static int RandomNumArr(const std::vector<int>& arr);

  static engine::Vec3 PointOfLineAndPlane(engine::Vec3 point, engine::Vec3 direct, engine::Vec3 planeNormal,
                                          engine::Vec3 planePoint);

  // The first IPv4 address of this machine's host name, first octet in the lowest byte; 0 (and
  // "") when it has none.
  static uint32_t LocalIPUInt();
  static std::string LocalIPStr();
  static std::string GetOsVersion();
  // The device-information bridge's answers.
  static std::string GetPhoneBrand();
  static std::string GetOperators();
};

}  // namespace VURovev::Common
