/*
 * Traces a message box at once and shows it later through whichever presenter is set when the
 * posted task runs. Without a presenter only the trace remains.
 */
#include "engine/platform/MessageBox.h"

#include <utility>

#include "engine/base/Trace.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

MessageBox::Presenter& presenter() {  // engine thread only
    static MessageBox::Presenter current;
    return current;
}

}  // namespace

// The backslash is escaped too, so a typed \n stays distinct from a real line break in the
// one-line trace.
std::string MessageBox::quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

void MessageBox::show(std::string title, std::string text) {
    // Must come before the post, which moves both strings away.
    trace("messagebox", quoted(title) + " " + quoted(text));
    Director::instance().post([title = std::move(title), text = std::move(text)] {
        if (presenter()) presenter()(title, text);
    });
}

void MessageBox::setPresenter(Presenter newPresenter) {
    presenter() = std::move(newPresenter);
}

}  // namespace engine
