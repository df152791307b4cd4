#pragma once
// MaskNode shows an object node cut by a mask sprite: it draws the object into a
// window-sized render texture and then takes away, in that texture, the alpha wherever the
// mask is opaque (a hole the shape of the mask). The texture is the node's only child and
// keeps the result until the next pass. The object and the mask may be children elsewhere:
// the mask node only draws them, positioned by their own transforms as if the texture were
// the window.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

class MaskNode : public engine::Node {
public:
    // Null, with a log line, when the object or the mask is missing.
    static MaskNode* createMaskForObject(engine::Node* object, engine::Sprite* mask);
    bool initWithObject(engine::Node* object, engine::Sprite* mask);

    void mask();                                             // redraw from a transparent texture
    void maskWithClear(float r, float g, float b, float a);  // redraw from this colour
    void maskWithoutClear();  // draw the object over the last result, then cut again
    void reDrawMask();        // cut again where the mask is now; the object is not redrawn

    void setObject(engine::Node* object);
    void setMask(engine::Sprite* mask);  // and gives it the cutting blend
    virtual engine::RenderTexture* getMasked() const { return masked_.get(); }
    // Holds another texture; which texture is the child does not change.
    virtual void setMasked(engine::RenderTexture* masked);
    engine::Sprite* maskSprite() const { return mask_.get(); }
    engine::Node* object() const { return object_.get(); }

    MaskNode() = default;  // for createMaskForObject(); use it
    ~MaskNode() override = default;

private:
    void drawObject();
    void cut();

    engine::RefPtr<engine::Sprite> mask_;
    engine::RefPtr<engine::Node> object_;
    engine::RefPtr<engine::RenderTexture> masked_;
};
