#include "kit/PageScrollLayer.h"

#include "GameState.h"
#include "engine/action/Ease.h"
#include "engine/action/Move.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"

namespace {
// The panel comes in from far off the left edge, this far in design units (768 wide).
constexpr float kSlideInDesignOffset = -2000.0f;
constexpr float kDesignWidth = 768.0f;
constexpr float kRowY = 0.0f;  // pages and the row stand on the bottom edge
constexpr int kTrackedPages = 6;
}  // namespace

PageScrollLayer* PageScrollLayer::create(const std::vector<engine::Layer*>& pages, int offset,
                                         engine::Rect rect) {
    return engine::makeAutoreleased<PageScrollLayer>(pages, offset, rect);
}

bool PageScrollLayer::init(const std::vector<engine::Layer*>& pages, int offset,
                           engine::Rect rect) {
    if (!engine::Layer::init()) return false;
    const engine::Size window = engine::Director::instance().winSize();
    currentPage_ = 1;
    s = window;
    touchRect_ = rect;
    pageWidth_ = static_cast<int>(window.width - static_cast<float>(offset));
    pageHeight_ = static_cast<int>(window.height);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        engine::Layer* page = pages[i];
        if (!page) continue;
        page->setAnchorPoint({0, 0});
        page->setPosition(static_cast<float>(i) * static_cast<float>(pageWidth_), kRowY);
        addChild(page);
    }
    pageCount_ = static_cast<int>(pages.size());
    dragEnabled_ = true;
    setTouchEnabled(true);

    setPosition(window.width / kDesignWidth * kSlideInDesignOffset, kRowY);
    runAction(engine::MoveTo::create(kSlideInSeconds, {0, kRowY}));
    return true;
}

void PageScrollLayer::registerTouches() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

void PageScrollLayer::onEnter() {
    schedule(&PageScrollLayer::Page_CHeck);
    engine::Layer::onEnter();
}

engine::Point PageScrollLayer::locationInParent(const engine::Touch* touch) const {
    // Measured in the parent's frame, which stays put while the row moves under the finger.
    const engine::Point world = touch->location();
    return parent() ? parent()->convertToNodeSpace(world) : world;
}

bool PageScrollLayer::touchBegan(engine::Touch* touch, engine::Event*) {
    touchStartX_ = static_cast<int>(locationInParent(touch).x);
    return true;
}

void PageScrollLayer::touchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Point location = locationInParent(touch);
    if (!dragEnabled_ || !touchRect_.contains(location)) return;
    const float rest = static_cast<float>(pageWidth_ * (1 - currentPage_));
    setPosition(rest + (location.x - static_cast<float>(touchStartX_)), kRowY);
}

void PageScrollLayer::touchEnded(engine::Touch* touch, engine::Event*) {
    if (!dragEnabled_) return;
    const engine::Point location = locationInParent(touch);
    if (!touchRect_.contains(location)) {
        moveToPage(currentPage_);
        return;
    }
    const int diff = static_cast<int>(location.x) - touchStartX_;
    const int threshold = pageWidth_ / 3;
    if (diff < -threshold && currentPage_ < pageCount_) {
        moveToNextPage();
    } else if (diff > threshold && currentPage_ > 1) {
        moveToPreviousPage();
    } else {
        moveToPage(currentPage_);
    }
}

void PageScrollLayer::settleAt(float x) {
    // A running move is not stopped: the newer one simply takes over the position.
    auto* move = engine::MoveTo::create(kSettleSeconds, {x, kRowY});
    runAction(engine::Ease::create(engine::EaseCurve::BackOut, move));
}

void PageScrollLayer::moveToPage(int page) {
    settleAt(static_cast<float>(pageWidth_ * (1 - page)));
    currentPage_ = page;
}

void PageScrollLayer::moveToNextPage() {
    settleAt(static_cast<float>(-(currentPage_ * pageWidth_)));
    currentPage_ += 1;
}

void PageScrollLayer::moveToPreviousPage() {
    settleAt(static_cast<float>((2 - currentPage_) * pageWidth_));
    currentPage_ -= 1;
}

void PageScrollLayer::SetTouchOff(bool off) {
    dragEnabled_ = !off;
}

void PageScrollLayer::Page_CHeck(float) {
    // The step is the window width, not the page distance: with an offset only page 1
    // (x = 0) is ever recognised, which the panel's readers are used to.
    const float step = s.width;
    const float x = position().x;
    for (int page = 1; page <= kTrackedPages; ++page) {
        if (x == -static_cast<float>(page - 1) * step) {
            Which_Page = page;
            return;
        }
    }
}
