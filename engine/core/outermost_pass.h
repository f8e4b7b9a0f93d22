#pragma once
// Marks a pass under way (a refresh, a flush, a build) for as long as it lives, so that the same
// pass started from inside it (a hook calling back) can tell it is nested: the outermost pass
// works in lists kept for their capacity, a nested one in lists of its own.
namespace engine {

class OutermostPass {
public:
    explicit OutermostPass(bool& running) : running_(running), outermost_(!running) { running_ = true; }
    ~OutermostPass() {
        if (outermost_) running_ = false;
    }
    OutermostPass(const OutermostPass&) = delete;
    OutermostPass& operator=(const OutermostPass&) = delete;

    bool outermost() const { return outermost_; }

private:
    bool& running_;
    bool outermost_;
};

}  // namespace engine
