#pragma once
// MD5 digests (RFC 1321), used for the device id, not for anything that needs to be secret.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace VURovev::Common {

std::array<uint8_t, 16> md5(std::string_view bytes);
// 32 lower-case hexadecimal digits, two per byte in digest order.
std::string md5Hex(std::string_view bytes);

}  // namespace VURovev::Common
