#pragma once
// RewardedAdWatcher: the one who asked for a rewarded ad (the main menu), told how it went.
namespace game {

class RewardedAdWatcher {
public:
    // The player watched it through: grant the reward.
    virtual void onRewardEarn() = 0;
    virtual void onAdClose() = 0;
    // It could not load or show.
    virtual void onAdFail() = 0;

protected:
    ~RewardedAdWatcher() = default;
};

}  // namespace game
