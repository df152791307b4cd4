#pragma once
// ORPButtonImage is the game's image button: an engine image menu item made from a normal,
// a selected and optionally a disabled image file. Pressing it calls a member function of a
// target with the button as argument. It speaks the kit's apply/fetch vocabulary
// (ORPNodeVocabulary) and adds no data to the menu item.

#include <string_view>
#include <type_traits>

#include "engine/action/Action.h"
#include "engine/scene/MenuItem.h"
#include "kit/ORPNodeVocabulary.h"

class ORPButtonImage : public ORPNodeVocabulary<engine::MenuItemImage> {
public:
    // A button callback: a member of the target taking the sender.
    template <class C>
    using Handler = void (C::*)(engine::Ref* sender);

    // Factories; every one returns an autoreleased button, not attached.
    static ORPButtonImage* imageAdd(std::string_view normal, std::string_view selected);
    static ORPButtonImage* imageAdd(std::string_view normal, std::string_view selected,
                                    std::string_view disabled);
    template <class T, class C>
    static ORPButtonImage* imageAdd(std::string_view normal, std::string_view selected, T* target,
                                    Handler<C> callback);
    template <class T, class C>
    static ORPButtonImage* imageAdd(std::string_view normal, std::string_view selected,
                                    std::string_view disabled, T* target, Handler<C> callback);

    void applyColor(float r, float g, float b);       // tint; channels truncated into 0..255
    void changeNormalImage(std::string_view file);    // a new image node from file
    void changeSelectedImage(std::string_view file);  // a new image node from file
    void applyEnabled(bool enabled);
    bool fetchEnable() const;

    ORPButtonImage() = default;  // for the factories; use them

private:
    static ORPButtonImage* make(std::string_view normal, std::string_view selected,
                                std::string_view disabled, Callback callback);
    template <class T, class C>
    static Callback bind(T* target, Handler<C> callback);
};

static_assert(sizeof(ORPButtonImage) == sizeof(engine::MenuItemImage), "a wrapper adds no data");

template <class T, class C>
engine::MenuItem::Callback ORPButtonImage::bind(T* target, Handler<C> callback) {
    static_assert(std::is_base_of_v<C, T>, "the callback is a member of the target");
    if (!target || !callback) return {};
    C* receiver = target;
    return [receiver, callback](engine::Ref* sender) { (receiver->*callback)(sender); };
}

template <class T, class C>
ORPButtonImage* ORPButtonImage::imageAdd(std::string_view normal, std::string_view selected,
                                         T* target, Handler<C> callback) {
    return make(normal, selected, {}, bind(target, callback));
}

template <class T, class C>
ORPButtonImage* ORPButtonImage::imageAdd(std::string_view normal, std::string_view selected,
                                         std::string_view disabled, T* target,
                                         Handler<C> callback) {
    return make(normal, selected, disabled, bind(target, callback));
}
