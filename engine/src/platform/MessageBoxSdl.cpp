#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"

namespace engine {

// SDL's box is modal: the frame loop waits while the person reads it, and only then.
MessageBox::Presenter MessageBox::sdlPresenter(SDL_Window* window) {
    return [window](const std::string& title, const std::string& text) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                     window) != 0) {
            log("PLATFORM: cannot show the message box \"%s\": %s", title.c_str(), SDL_GetError());
        }
    };
}

}  // namespace engine
