#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// Money added to money keeps to the range of the record's int instead of wrapping round, so an
// edited save near the largest amount stays the largest amount.
inline int MoneySum(std::int64_t money, std::int64_t amount) {
  return static_cast<int>(std::clamp<std::int64_t>(money + amount, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace game
