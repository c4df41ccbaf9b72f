#pragma once

namespace game {

// The identifiers handed to SaveLoadProgress, one per kind of stored record.
class UniqSavingIdentefiers {
 public:
  UniqSavingIdentefiers() = delete;

  static constexpr int PlayerData = 0;
};

}  // namespace game
