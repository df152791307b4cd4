#pragma once
// A progress timer shows part of a sprite's picture, in proportion to a percentage. Bar
// type: the shown part is a rectangle that grows from the midpoint (fractions 0..1 of the
// picture, y up) along the axes whose bar change rate is 1; an axis with rate 0 is always
// shown whole. Midpoint (0, 0) with rate (0, 1) fills from the bottom up; midpoint (0, 1)
// with rate (1, 0) fills from left to right.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);  // null for a null sprite
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type type() const { return type_; }
    void setMidpoint(Point midpoint);
    Point midpoint() const { return midpoint_; }
    void setBarChangeRate(Point rate);
    Point barChangeRate() const { return rate_; }
    void setPercentage(float percentage);  // clamped to 0..100
    float percentage() const { return percentage_; }
    Sprite* sprite() const { return sprite_.get(); }

    // The shown part as fractions of the picture (y up): the bar's rectangle.
    Rect shownFraction() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    ProgressTimer() = default;  // for create(); use create()

private:
    RefPtr<Sprite> sprite_;  // drawn through, never a child
    Type type_ = Type::Bar;
    Point midpoint_{0.5f, 0.5f};
    Point rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
