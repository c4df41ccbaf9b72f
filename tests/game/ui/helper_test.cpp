// The wait cache hands out one wait object per duration, shared by every routine that waits it.

#include <gtest/gtest.h>

#include "game/ui/Helper.h"

namespace {

TEST(WaitCache, OneObjectPerDuration) {
  const engine::WaitForSeconds& second = game::Helper::GetWait(1.0f);
  EXPECT_EQ(&game::Helper::GetWait(1.0f), &second);
  EXPECT_NE(&game::Helper::GetWait(1.5f), &second);
  EXPECT_EQ(second.Seconds(), 1.0f);
  EXPECT_EQ(game::Helper::GetWait(1.5f).Seconds(), 1.5f);
}

}  // namespace
