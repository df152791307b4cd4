#pragma once
// Shows a list of frames on a sprite, one after the other, `delay` seconds each, and ends on
// the last frame (it does not restore the first). Frame i shows from i·delay on; the
// whole animation lasts frames·delay. Repeat it to loop.

#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class FrameAnimation final : public IntervalAction {
public:
    // Null (with a log line) for an empty list, a null frame or a delay that is not > 0.
    static FrameAnimation* create(std::vector<RefPtr<SpriteFrame>> frames, float delay);
    bool init(std::vector<RefPtr<SpriteFrame>> frames, float delay);

    void startWithTarget(Node* target) override;  // the target must be a Sprite
    void update(float t) override;
    std::size_t frameCount() const { return frames_.size(); }

    FrameAnimation() = default;  // for create(); use create()

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    std::size_t shown_ = 0;
    bool started_ = false;
};

}  // namespace engine
