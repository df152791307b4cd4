// The scene graph: child order, the enter and exit order, transforms and spaces, and what
// removing a node does to its timers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

std::vector<std::string> events;

struct Recorder : Node {
    std::string label;
    static Recorder* make(const std::string& label) {
        Recorder* node = makeAutoreleased<Recorder>();
        node->label = label;
        return node;
    }
    void onEnter() override {
        events.push_back("enter " + label);
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        events.push_back("exit " + label);  // recorded once the node has fully exited
    }
    void tick(float) { events.push_back("tick " + label); }
};

class NodeTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
    }
};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->children())
        tags.push_back(child->tag());
    return tags;
}

TEST_F(NodeTest, ChildrenKeepZOrderThenInsertionOrder) {
    Node* parent = Node::create();
    const int zs[] = {1, -1, 0, 1, 0, -1};
    for (int i = 0; i < 6; ++i)
        parent->addChild(Node::create(), zs[i], i);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 5, 2, 4, 0, 3}));
    parent->reorderChild(parent->childByTag(2), 0);  // to the end of the z 0 group
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 5, 4, 2, 0, 3}));
    parent->reorderChild(parent->childByTag(3), -5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{3, 1, 5, 4, 2, 0}));
}

TEST_F(NodeTest, EnterRunsParentFirstExitChildrenFirst) {
    Scene* scene = runScene();
    Recorder* parent = Recorder::make("parent");
    parent->addChild(Recorder::make("child"));
    scene->addChild(parent);
    parent->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"enter parent", "enter child", "exit child",
                                                "exit parent"}));
}

TEST_F(NodeTest, TimersRunOnlyWhileInTheRunningScene) {
    Scene* scene = runScene();
    RefPtr<Recorder> kept(Recorder::make("n"));
    Recorder* node = kept.get();
    node->schedule(&Recorder::tick, 0);
    frames(3);
    EXPECT_TRUE(events.empty());  // not attached: paused
    scene->addChild(node);        // enters: the paused timer runs from this frame on
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"enter n", "tick n", "tick n"}));
    node->removeFromParent(false);  // exit without cleanup: paused, still scheduled
    scene->addChild(node);
    events.clear();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"tick n"}));
    node->removeFromParent(true);  // cleanup: unscheduled for good
    scene->addChild(node);
    events.clear();
    frames(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(NodeTest, DestroyedNodeLeavesNoTimerBehind) {
    runScene();
    {
        RefPtr<Recorder> node(Recorder::make("gone"));
        node->schedule(&Recorder::tick, 0);
        node->onEnter();
    }
    frames(3);  // would call into freed memory under ASan
    EXPECT_EQ(events, (std::vector<std::string>{"enter gone"}));
}

TEST_F(NodeTest, TransformPlacesAnchorScalesAndRotatesClockwise) {
    Node* node = Node::create();
    node->setContentSize({20, 10});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 50);
    node->setScale(2);
    node->setRotation(90);
    // 40 x 20 after scaling, turned a quarter clockwise: 20 wide, 40 high about (100, 50).
    const Rect box = node->boundingBox();
    EXPECT_NEAR(box.minX(), 90, 1e-4);
    EXPECT_NEAR(box.maxX(), 110, 1e-4);
    EXPECT_NEAR(box.minY(), 30, 1e-4);
    EXPECT_NEAR(box.maxY(), 70, 1e-4);
    // The content's top-left corner (0, 10) turns to the right.
    const Point corner = node->convertToWorldSpace({0, 10});
    EXPECT_NEAR(corner.x, 110, 1e-4);
    EXPECT_NEAR(corner.y, 70, 1e-4);
    const Point back = node->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    EXPECT_NEAR(node->convertToNodeSpaceAR(corner).x, -10, 1e-4);
}

TEST_F(NodeTest, CornerPositioningAndNestedSpaces) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScaleY(0.5f);
    Node* child = Node::create();
    child->setContentSize({40, 40});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPositionIsCorner(true);
    child->setPosition(0, 0);
    parent->addChild(child);
    EXPECT_EQ(child->boundingBox(), Rect(0, 0, 40, 40));
    const Point world = child->convertToWorldSpace({40, 40});
    EXPECT_FLOAT_EQ(world.x, 50);
    EXPECT_FLOAT_EQ(world.y, 40);
}

TEST_F(NodeTest, LayerAndSceneFillTheWindowFromTheCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), Size(320, 480));
    EXPECT_EQ(layer->boundingBox(), Rect(0, 0, 320, 480));
    // Scaling about the bottom middle keeps the bottom edge in place.
    layer->setAnchorPoint({0.5f, 0});
    layer->setScaleY(0.5f);
    EXPECT_EQ(layer->boundingBox(), Rect(0, 0, 320, 240));
}

}  // namespace
