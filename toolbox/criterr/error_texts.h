// The two lines of the critical-error box, by DOS error code (0..15).
#pragma once
#include <array>
#include <string_view>

#include "platform/types.h"

namespace toolbox {

constexpr std::size_t kErrorCodes = 16;
// A code above 15 (later DOS versions report such) is shown as a general failure.
constexpr platform::Byte kGeneralFailureCode = 12;

extern const std::array<const char*, kErrorCodes> ErrorTexts;
extern const std::array<const char*, kErrorCodes> AdviceTexts;

inline constexpr std::string_view kReadingDrive = " Reading Drive ";
inline constexpr std::string_view kWritingDrive = " Writing Drive ";
inline constexpr std::string_view kOnDevice = " on device ";

}  // namespace toolbox
