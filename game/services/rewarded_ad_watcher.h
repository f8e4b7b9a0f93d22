#pragma once
// RewardedAdWatcher: the one who asked for a rewarded ad (the main menu), told how it went.
namespace game {

class RewardedAdWatcher {
public:
    // The player watched it through: grant the reward.
    virtual void OnRewardEarn() = 0;
    virtual void OnAdClose() = 0;
    // It could not load or show.
    virtual void OnAdFail() = 0;

protected:
    ~RewardedAdWatcher() = default;
};

}  // namespace game
