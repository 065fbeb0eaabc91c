#pragma once

#include <cstdint>

namespace trinoke {

// 0x00BBGGRR, or with the top byte 0x80 a system colour index in the low byte.
using TColor = std::uint32_t;

inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clWhite = 0x00FFFFFF;

inline constexpr bool IsSystemColor(TColor color) { return (color & 0xFF000000u) == 0x80000000u; }
inline constexpr int SystemColorIndex(TColor color) { return static_cast<int>(color & 0xFFu); }

}  // namespace trinoke
