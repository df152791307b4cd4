#pragma once
// PageScrollLayer is the horizontal pager of the tool panel: a row of equally wide page
// layers side by side that the finger drags and flicks to the next or previous page, with
// a springy settle. The number of the page at rest is published in Which_Page, which the
// play area reads to know which tools show. Tools freeze the row with SetTouchOff while
// they are in use. Touches are targeted at priority 0 and never swallowed, so the tools
// under the finger still get them.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class PageScrollLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = 0;
    static constexpr float kSlideInSeconds = 0.5f;
    static constexpr float kSettleSeconds = 0.3f;

    // Pages laid out from x = 0 every (window width - offset) points; rect is where drags
    // count, in the parent's space. Null when the layer cannot be made.
    static PageScrollLayer* create(const std::vector<engine::Layer*>& pages, int offset,
                                   engine::Rect rect);
    using engine::Layer::init;
    bool init(const std::vector<engine::Layer*>& pages, int offset, engine::Rect rect);

    void moveToPage(int page);      // settle with page at the left edge; it becomes current
    void moveToNextPage();          // settle one page further to the left
    void moveToPreviousPage();      // settle one page back to the right
    void SetTouchOff(bool off);     // true freezes the row where it is; false lets it drag
    void Page_CHeck(float dt = 0);  // per frame: Which_Page from a row at rest

    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    bool isDragEnabled() const { return dragEnabled_; }
    int touchStartX() const { return touchStartX_; }
    engine::Rect touchRect() const { return touchRect_; }

    void onEnter() override;  // starts the per-frame page check
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;

    PageScrollLayer() = default;  // for create(); use create()

protected:
    void registerTouches() override;

private:
    engine::Point locationInParent(const engine::Touch* touch) const;
    void settleAt(float x);

    int pageHeight_ = 0;
    int pageWidth_ = 0;
    bool dragEnabled_ = false;  // "touch enabled" of the pager, apart from the layer's own
    engine::Rect touchRect_;
    int currentPage_ = 0;
    int pageCount_ = 0;
    int touchStartX_ = 0;
};
