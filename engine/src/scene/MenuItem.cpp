/*
 * Implements a button as a node with a callback, and a version of it that shows images for its
 * normal, selected and disabled states. The images are children of the item, which also keeps a
 * pointer to each in a slot. A change of state or image leads to showCurrentImage(), which leaves
 * at most one of them visible. The normal image gives the item its content size, and with it the
 * area that Menu tests touches against.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = makeAutoreleased<MenuItem>();
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    // The item passes itself, so that one callback can serve several items and tell them apart.
    if (enabled_ && callback_) callback_(this);
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}

namespace {
Node* spriteOrNull(std::string_view fileName) {
    // An empty name leaves that state without an image of its own.
    return fileName.empty() ? nullptr : Sprite::create(fileName);
}
}  // namespace

MenuItemImage* MenuItemImage::create(std::string_view normal, std::string_view selectedFile,
                                     std::string_view disabled, Callback callback) {
    return createWithNodes(spriteOrNull(normal), spriteOrNull(selectedFile), spriteOrNull(disabled),
                           std::move(callback));
}

MenuItemImage* MenuItemImage::createWithNodes(Node* normal, Node* selectedNode, Node* disabled,
                                              Callback callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithNodes(normal, selectedNode, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNodes(Node* normal, Node* selectedNode, Node* disabled,
                                  Callback callback) {
    if (!MenuItem::init()) return false;
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selectedNode);
    setDisabledImage(disabled);
    return true;
}

void MenuItemImage::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again must stop here: removing it first could release the last
    // reference to the very node about to be added.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    // A null image just empties the slot, and the state it stood for falls back to another image.
    slot = image;
    if (image) {
        // Images are drawn from the item's lower-left corner.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        // The image must not have a parent yet, because addChild() refuses a node that has one.
        addChild(image);
    }
    showCurrentImage();
}

void MenuItemImage::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Only the normal image sizes the item. Clearing it keeps the last size, and the other images
    // never change the touch area.
    if (normal_) setContentSize(normal_->contentSize());
}

void MenuItemImage::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}
void MenuItemImage::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

// One image at a time: disabled, else selected, else normal (each only if it exists).
void MenuItemImage::showCurrentImage() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemImage::selected() {
    // The flag changes first, because showCurrentImage() reads it to choose the image.
    MenuItem::selected();
    showCurrentImage();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showCurrentImage();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showCurrentImage();
}

void MenuItemImage::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // The images are separate nodes and do not inherit opacity when drawn. This reaches those set
    // now; replaceImage() copies neither opacity nor colour to a later one.
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setOpacity(opacity);
    }
}

void MenuItemImage::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setColor(color);
    }
}

}  // namespace engine
