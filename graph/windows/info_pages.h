#pragma once
// The five fixed pages of the information window, 18 lines each (a line may be empty).

#include <array>

namespace ducton {

constexpr int kInfoPages = 5;
constexpr int kInfoLines = 18;

using InfoPageText = std::array<const char*, kInfoLines>;

// Pages 1..5.
const InfoPageText& InfoPageLines(int page);

}  // namespace ducton
