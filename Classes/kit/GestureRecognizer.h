#pragma once
// GestureRecognizer is the invisible base of the gesture recognizers: added as a child of
// the node it watches, it takes that node's bounding box as its area at the moment it is
// attached, listens to targeted touches ahead of the ordinary handlers (priority -256,
// never swallowing) and reports what it recognises to a target through a member callback.
// After a recognition it can cancel the touch for every other handler.

#include <type_traits>

#include "engine/base/Geometry.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"

class GestureRecognizer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -256;

    // The callback: a member function of the target that takes the recognised gesture.
    using Callback = void (engine::Ref::*)(engine::Ref* gesture);

    GestureRecognizer();
    bool init() override;

    virtual bool getCancelsTouchesInView() const { return cancelsTouchesInView; }
    virtual void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView = cancels; }

    // The target is not retained: it is the screen that owns the watched node.
    template <class T>
    void setTarget(T* receiver, void (T::*callback)(engine::Ref*)) {
        static_assert(std::is_base_of_v<engine::Ref, T>, "targets derive from Ref");
        setTargetCallback(receiver, static_cast<Callback>(callback));
    }
    void setTargetCallback(engine::Ref* receiver, Callback callback);

    void gestureRecognized(engine::Ref* gesture);             // the target's callback, when set
    bool isPositionBetweenBounds(engine::Point point) const;  // inside the watched area
    static float distanceBetweenPoints(engine::Point p1, engine::Point p2);  // Euclidean
    static engine::TouchSet createSetWithTouch(engine::Touch* touch);        // just that touch
    // Cancels these touches for every touch handler.
    void stopTouchesPropagation(const engine::TouchSet& touches, engine::Event* event);

    engine::Rect watchedArea() const { return frame; }
    bool isRecognizingPress() const { return isRecognizing; }

    // Takes the new parent's size, position and bounding box; the area stays as taken.
    void setParent(engine::Node* parent) override;

protected:
    void registerTouches() override;

    engine::Rect frame;
    bool isRecognizing = false;
    bool cancelsTouchesInView = false;
    Callback selector = nullptr;
    engine::Ref* target = nullptr;
    engine::TouchDispatcher* dispatcher = nullptr;
};
