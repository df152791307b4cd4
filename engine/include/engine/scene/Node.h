#pragma once
// Node is the element of the scene graph: a transform (position, anchor, scale, rotation),
// an appearance (visibility, opacity, colour), children kept in z order (insertion order
// among equal z), and the node's own actions and scheduled callbacks. A node's actions and
// timers run only while it is in the running scene (between onEnter and onExit).
// Positions are in the parent's space; by default the position places the anchor point,
// with positionIsCorner the lower-left corner instead. Rotation is in degrees, clockwise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class GridEffect;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // Transform.
    void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    void setPositionX(float x) { setPosition(Point{x, position_.y}); }
    void setPositionY(float y) { setPosition(Point{position_.x, y}); }
    Point position() const { return position_; }
    void setAnchorPoint(Point anchor);  // fractions of the content size
    Point anchorPoint() const { return anchor_; }
    Point anchorPointInPoints() const;
    void setPositionIsCorner(bool corner);  // position places the lower-left corner
    bool positionIsCorner() const { return positionIsCorner_; }
    virtual void setContentSize(Size size);
    Size contentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    float scale() const { return scaleX_; }  // the x factor when they differ
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float rotation() const { return rotation_; }

    // Appearance.
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B color() const { return color_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }

    // Tree.
    virtual void addChild(Node* child, int zOrder = 0, int tag = kNoTag);
    void addChildKeepingZ(Node* child) { addChild(child, child->zOrder(), child->tag()); }
    // cleanup: also stop the child's actions and timers (and its subtree's).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);  // moves it after the others of that z
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* childByTag(int tag) const;
    Node* parent() const { return parent_; }
    virtual void setParent(Node* parent) { parent_ = parent; }
    int zOrder() const { return zOrder_; }

    // Lifecycle: enter runs parent before children, exit children before parent.
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();  // stop actions and timers of this node and its subtree
    bool isRunning() const { return running_; }

    // Transforms and spaces.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(Point worldPoint) const;
    Point convertToWorldSpace(Point nodePoint) const;
    Point convertToNodeSpaceAR(Point worldPoint) const;  // relative to the anchor point
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Rect boundingBox() const;  // the content rectangle in the parent's space

    // Actions.
    Action* runAction(Action* action);  // returns action
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t runningActionCount() const;

    // Scheduling of this node's member callbacks.
    template <class T>
    void schedule(void (T::*callback)(float), float interval = 0,
                  uint32_t repeat = Scheduler::kRepeatForever, float delay = 0) {
        scheduleSelector(selector(callback), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*callback)(float), float delay) {
        scheduleSelector(selector(callback), 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*callback)(float)) {
        unscheduleSelector(selector(callback));
    }
    void scheduleSelector(Selector callback, float interval, uint32_t repeat, float delay);
    void unscheduleSelector(Selector callback);
    void unscheduleAllSelectors();
    void scheduleUpdate(int priority = 0);  // update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt);
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing: visit draws the subtree (children of negative z, the node, the others), or,
    // while a grid effect runs on the node, has the effect draw it; draw is the node's own
    // hook and draws nothing here.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    Node() = default;  // for create(); use create()

protected:
    void insertChild(Node* child, int zOrder);

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool positionIsCorner_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = kWhite;
    int tag_ = kNoTag;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // each retained
    bool running_ = false;

private:
    friend class GridEffect;
    GridEffect* gridEffect_ = nullptr;  // set while one runs on the node; it unsets itself
};

}  // namespace engine
