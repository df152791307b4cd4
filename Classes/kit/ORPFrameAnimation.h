#pragma once
// ORPFrameAnimation turns a list of image file names into a frame animation action: one frame
// per name, each the whole picture of its file, shown for delay seconds. It plays once and
// ends on the last frame; wrap it in ORPRepeat or ORPRepeatForever to loop.

#include "engine/action/FrameAnimation.h"

class ORPArray;

class ORPFrameAnimation {
public:
    ORPFrameAnimation() = delete;

    // names holds ORPString file names. Null (with a log line) when names is null or empty,
    // holds something other than an ORPString, or delay is not > 0.
    static engine::FrameAnimation* applyFrame(float delay, const ORPArray* names);
};
