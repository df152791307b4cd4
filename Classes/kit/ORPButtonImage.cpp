/*
 * Creates image buttons from file names and swaps their images later. The imageAdd overloads pass
 * empty values for the parts they lack, and make turns each name into a node and initialises the
 * button with them.
 */
#include "kit/ORPButtonImage.h"

#include <utility>

#include "kit/ORPImage.h"

namespace {
// An empty name stands for no image, so a button made without a disabled file gets null for that
// state.
engine::Node* imageOrNull(std::string_view file) {
    return file.empty() ? nullptr : ORPImage::imageAdd(file);
}
}  // namespace

ORPButtonImage* ORPButtonImage::make(std::string_view normal, std::string_view selected,
                                     std::string_view disabled, Callback callback) {
    auto* button = new ORPButtonImage();
    if (!button->initWithNodes(imageOrNull(normal), imageOrNull(selected), imageOrNull(disabled),
                               std::move(callback))) {
        // autorelease() is reached only after a successful init, so a failed button is still owned
        // here and must be deleted directly.
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

ORPButtonImage* ORPButtonImage::imageAdd(std::string_view normal, std::string_view selected) {
    return make(normal, selected, {}, {});
}

ORPButtonImage* ORPButtonImage::imageAdd(std::string_view normal, std::string_view selected,
                                         std::string_view disabled) {
    return make(normal, selected, disabled, {});
}

void ORPButtonImage::applyColor(float r, float g, float b) {
    setColor({levelFrom(r), levelFrom(g), levelFrom(b)});
}

void ORPButtonImage::changeNormalImage(std::string_view file) {
    setNormalImage(imageOrNull(file));
}

void ORPButtonImage::changeSelectedImage(std::string_view file) {
    setSelectedImage(imageOrNull(file));
}

void ORPButtonImage::applyEnabled(bool enabled) {
    setEnabled(enabled);
}
bool ORPButtonImage::fetchEnable() const {
    return isEnabled();
}
