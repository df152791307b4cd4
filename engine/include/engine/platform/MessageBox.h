#pragma once
// The platform message box: a title and a text shown to the person playing. Every call is
// traced at once as 'messagebox "TITLE" "TEXT"' (quotes, backslashes and line breaks in
// them escaped, so the trace stays one line per event). A front end that can show it sets
// a presenter; the presenter always runs on the engine thread at the start of the next
// frame, whichever thread called show().

#include <functional>
#include <string>

struct SDL_Window;

namespace engine {

class MessageBox {
public:
    using Presenter = std::function<void(const std::string& title, const std::string& text)>;

    static void show(std::string title, std::string text);  // any thread
    static void setPresenter(Presenter presenter);          // engine thread; empty: none
    // A presenter showing SDL's modal information box over window (null: no parent).
    static Presenter sdlPresenter(SDL_Window* window);
    static std::string quoted(const std::string& text);  // as the trace writes it
};

}  // namespace engine
