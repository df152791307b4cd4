#include "DesignSpace.h"

#include "engine/core/Director.h"

float DesignSpace::fitX() {
    return engine::Director::instance().winSize().width / kWidth;
}

float DesignSpace::fitY() {
    return engine::Director::instance().winSize().height / kHeight;
}

float DesignSpace::fitAverage() {
    return (fitX() + fitY()) / 2;
}

// Scaled in double precision and rounded once, as touches given in design units are, so a
// touch on a design border lands exactly on the border.
engine::Point DesignSpace::point(float x, float y) {
    const engine::Size window = engine::Director::instance().winSize();
    return {static_cast<float>(static_cast<double>(x) * window.width / kWidth),
            static_cast<float>(static_cast<double>(y) * window.height / kHeight)};
}

void DesignSpace::applyFit(engine::Node* node) {
    node->setScaleX(fitX());
    node->setScaleY(fitY());
}
