#pragma once

#include <cstdint>
#include <span>

namespace resources {

constexpr int MainIconSize = 32;

// The program icon MAINICON: 32 × 32 pixels, four bytes each (red, green, blue, alpha), top
// row first; the same image as mainicon.ico.
std::span<const std::uint8_t> mainIconRgba();

} // namespace resources
