/*
 * Keeps the scene tree and walks it for entering, exiting, cleanup and drawing. Each node holds a
 * reference to its children, sorted by z order, and a plain pointer to its parent. Entering and
 * exiting also resume and pause the timers and actions that the director's scheduler and action
 * manager hold for the node. A timer added while a node is not running stays paused until it
 * enters. Drawing passes the accumulated transform down, with children of negative z beneath the
 * node's own content and the others above it.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/GridEffect.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"

namespace engine {
namespace {
uint64_t nextArrival = 0;  // insertion order among children of equal z, engine-wide
}

Node* Node::create() {
    return makeAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // A node can die with timers or actions still registered (never entered, or removed
    // without cleanup): nothing may keep pointing at it.
    auto& director = Director::instance();
    director.scheduler().unscheduleAll(this);
    director.actionManager().removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // A child may outlive this node through another reference, so its parent pointer is
        // cleared before the release.
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::setPosition(Point position) {
    position_ = position;
}
void Node::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
}
void Node::setPositionIsCorner(bool corner) {
    positionIsCorner_ = corner;
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScaleX(float scale) {
    scaleX_ = scale;
}
void Node::setScaleY(float scale) {
    scaleY_ = scale;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

Point Node::anchorPointInPoints() const {
    // Uses the size before scaling: an anchor of (0.5, 0.5) on 100 x 50 is (50, 25) at whatever
    // scale.
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

// Tree.

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("SCENE: addChild with no child");
        return;
    }
    // A node has one parent at a time. It is refused here rather than moved, so a caller has to
    // remove it from the old parent first.
    if (child->parent_) {
        log("SCENE: addChild of a node that already has a parent");
        return;
    }
    // children_ stores plain pointers; this reference keeps the child alive until removeChild() or
    // the destructor releases it.
    child->retain();
    // Without a tag argument the child keeps the tag it already has.
    if (tag != kNoTag) child->tag_ = tag;
    insertChild(child, zOrder);
    child->setParent(this);
    // Comes last, so that the child's onEnter() finds its parent set and its place in the list
    // taken.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    // After every child of lower or equal z: equal z keeps insertion order.
    auto position = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                     [](int z, const Node* other) { return z < other->zOrder_; });
    // Among children of z 0, 0 and 1, a new one of z 0 goes to index 2. The search needs a sorted
    // list, which holds because addChild() and reorderChild() both insert through here.
    children_.insert(position, child);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    // Exit and cleanup run while the child is still linked, so its callbacks can reach the parent.
    if (child->running_) child->onExit();
    // Without cleanup the child's timers and actions stay registered, paused by onExit(), and go
    // on if the child enters again.
    if (cleanupChild) child->cleanup();
    // The exit callbacks may have removed it already.
    found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    children_.erase(found);
    child->setParent(nullptr);
    // May destroy the child, so nothing touches it afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = childByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    // The list is read afresh on each turn, because exit callbacks may themselves remove children.
    while (!children_.empty())
        removeChild(children_.back(), cleanupChildren);
}

void Node::removeFromParent(bool cleanupThis) {
    if (parent_) parent_->removeChild(this, cleanupThis);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    // The child stays referenced and running, with no exit or enter. It goes behind its new
    // equals, even when its z order is the same as before.
    children_.erase(found);
    insertChild(child, zOrder);
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// Lifecycle. Children are walked over a retained copy: a callback may change the tree.

namespace {
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}
}  // namespace

void Node::onEnter() {
    // Set before the walk: a child that a callback adds meanwhile is missing from the snapshot and
    // enters through addChild(), which tests this flag.
    running_ = true;
    resumeSchedulerAndActions();
    for (const auto& child : snapshot(children_)) {
        // Passes over a child that has been removed, or has already entered, since the copy was
        // taken.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // Mirrors onEnter(): children exit first, while this node still counts as running.
    for (const auto& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    pauseSchedulerAndActions();
    running_ = false;
}

void Node::cleanup() {
    // Works on the whole subtree whether or not it is running, and drops timers and actions for
    // good instead of pausing them.
    stopAllActions();
    unscheduleAllSelectors();
    for (const auto& child : snapshot(children_))
        child->cleanup();
}

// Transforms.

AffineTransform Node::nodeToParentTransform() const {
    const Point anchor = anchorPointInPoints();
    Point origin = position_;
    // For a corner at (10, 10) and an anchor of (50, 25) the anchor goes to (60, 35). The corner
    // sits exactly at the position only while the node is neither scaled nor rotated.
    if (positionIsCorner_) origin = origin + anchor;
    // Scale and rotate about the anchor, then put the anchor at the origin point.
    return AffineTransform::translation(-anchor.x, -anchor.y)
        .then(AffineTransform::scaling(scaleX_, scaleY_))
        .then(AffineTransform::rotationClockwise(rotation_))
        .then(AffineTransform::translation(origin.x, origin.y));
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverse();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform transform = nodeToParentTransform();
    for (const Node* up = parent_; up; up = up->parent_) {
        // The node's own transform applies first, then each parent's, working outwards to the
        // root.
        transform = transform.then(up->nodeToParentTransform());
    }
    return transform;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Point Node::convertToNodeSpace(Point worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(Point nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(Point worldPoint) const {
    // Measures from the anchor instead of the corner: on a 100 x 50 node anchored at its middle,
    // the node point (70, 30) becomes (20, 5).
    return convertToNodeSpace(worldPoint) - anchorPointInPoints();
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->location());
}

Rect Node::boundingBox() const {
    // Given in the parent's space and made from this node's content size alone; children do not
    // widen it.
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// Actions.

Action* Node::runAction(Action* action) {
    if (!action) {
        log("SCENE: runAction with no action");
        return nullptr;
    }
    Director::instance().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager().actionByTag(tag, const_cast<Node*>(this));
}

std::size_t Node::runningActionCount() const {
    return Director::instance().actionManager().runningActionCount(this);
}

// Scheduling.

void Node::scheduleSelector(Selector callback, float interval, uint32_t repeat, float delay) {
    Scheduler& scheduler = Director::instance().scheduler();
    scheduler.schedule(this, callback, interval, repeat, delay);
    // A node that is not running must not tick. onEnter() resumes the timer later.
    if (!running_) scheduler.pauseTarget(this);
}

void Node::unscheduleSelector(Selector callback) {
    Director::instance().scheduler().unschedule(this, callback);
}

void Node::unscheduleAllSelectors() {
    Director::instance().scheduler().unscheduleAll(this);
}

void Node::scheduleUpdate(int priority) {
    Scheduler& scheduler = Director::instance().scheduler();
    scheduler.scheduleUpdate(this, selector(&Node::update), priority);
    if (!running_) scheduler.pauseTarget(this);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    Director::instance().scheduler().pauseTarget(this);
    Director::instance().actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::instance().scheduler().resumeTarget(this);
    Director::instance().actionManager().resumeTarget(this);
}

// Drawing.

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, but leaves timers and actions running.
    if (!visible_) return;
    // The effect takes over the drawing of this node and its children, and gets the parent's
    // transform, without this node's own applied.
    if (gridEffect_) return gridEffect_->drawNode(*this, renderer, parentToWorld);
    const AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    // One iterator serves both loops, relying on the sort: of children at z -1, 0 and 2, the first
    // is drawn before this node and the others after. These are live iterators, not a snapshot, so
    // drawing must not add or remove children.
    auto child = children_.begin();
    for (; child != children_.end() && (*child)->zOrder_ < 0; ++child) {
        (*child)->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; child != children_.end(); ++child)
        (*child)->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
