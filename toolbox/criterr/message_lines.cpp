#include "toolbox/criterr/message_lines.h"

#include <algorithm>
#include <string_view>

#include "toolbox/criterr/error_box.h"
#include "toolbox/criterr/error_texts.h"

using platform::Byte;
using platform::Word;

namespace toolbox {

namespace {

// 58 - 21 + 1 = 38 cells, both end columns included.
constexpr std::size_t kLineCells = kMessageLastColumn - kMessageColumn + 1;
constexpr Word kNotDiskBit = 0x8000;  // AH bit 7
constexpr Word kWriteBit = 0x0100;    // AH bit 0
constexpr Byte kCharacterDeviceBit = 0x80;  // bit 15 of the device attribute word, in its high byte
constexpr std::size_t kAttributeHighByte = 5;
constexpr std::size_t kDeviceName = 0x0A;
constexpr std::size_t kDeviceNameLength = 8;

// A line of the box exactly as wide as the box: blanks after it, or cut at the border.
std::string Fitted(std::string_view line) {
  std::string fitted(kLineCells, ' ');
  line.copy(fitted.data(), std::min(line.size(), kLineCells));
  return fitted;
}

bool CharacterDevice(const platform::dos::CriticalErrorCall& call) {
  return call.device != nullptr && (call.device[kAttributeHighByte] & kCharacterDeviceBit) != 0;
}

std::string DeviceName(const Byte* device) {
  std::string name;
  // The name is blank padded without a terminator, so the length bound is what stops a full
  // eight-letter name.
  for (std::size_t i = 0; i < kDeviceNameLength && device[kDeviceName + i] != ' '; ++i)
    name += static_cast<char>(device[kDeviceName + i]);
  return name;
}

}  // namespace

Byte ShownErrorCode(const platform::dos::CriticalErrorCall& call) {
  Byte code = static_cast<Byte>(call.di & 0xFF);
  return code < kErrorCodes ? code : kGeneralFailureCode;
}

std::string MessageLine1(const platform::dos::CriticalErrorCall& call) {
  Byte code = ShownErrorCode(call);
  std::string line = " ";
  line += ErrorTexts[code];
  if ((call.ax & kNotDiskBit) == 0) {
    if (code != kGeneralFailureCode) {
      line += (call.ax & kWriteBit) != 0 ? kWritingDrive : kReadingDrive;
      line += static_cast<char>('A' + (call.ax & 0xFF));
    }
  } else if (CharacterDevice(call)) {
    line += kOnDevice;
    line += DeviceName(call.device);
  }
  return Fitted(line);
}

std::string MessageLine2(const platform::dos::CriticalErrorCall& call) {
  std::string line = " ";
  line += AdviceTexts[ShownErrorCode(call)];
  return Fitted(line);
}

}  // namespace toolbox
