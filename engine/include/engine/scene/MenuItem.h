#pragma once
// A menu item is a button: a node that fires its callback when activated, shows whether it
// is selected (the finger is on it) and can be disabled. MenuItemImage shows a normal image,
// and when it has them a selected and a disabled image; its content size is the normal
// image's. Items live in a Menu, which tracks the finger.

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    // The callback gets the item. It is not retained with anything: a screen's buttons call
    // back into the screen that holds them.
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});
    bool init() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();    // fires the callback when enabled
    virtual void selected();    // the finger went down on it or moved onto it
    virtual void unselected();  // the finger left or lifted
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const { return boundingBox(); }  // in the menu's space

    MenuItem() = default;  // for create(); use create()

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

class MenuItemImage : public MenuItem {
public:
    // Images by file name (through the texture cache); an empty name means none.
    static MenuItemImage* create(std::string_view normal, std::string_view selected,
                                 std::string_view disabled = {}, Callback callback = {});
    static MenuItemImage* createWithNodes(Node* normal, Node* selected, Node* disabled,
                                          Callback callback = {});
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Each replaces its image node (which becomes a child); the normal one sets the size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Opacity and colour go to every image, as the item is drawn through them.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    MenuItemImage() = default;  // for create(); use create()

private:
    void replaceImage(Node*& slot, Node* image);
    void showCurrentImage();

    Node* normal_ = nullptr;  // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
