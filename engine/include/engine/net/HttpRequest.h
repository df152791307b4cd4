#pragma once
// What one asynchronous GET asks for and what comes back. The target is kept alive until
// the completion has run or been dropped, so a completion never reaches a destroyed
// object; the completion runs on the engine thread.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

struct HttpResponse {
    std::string tag;         // the request's tag, for callbacks shared by several requests
    bool succeeded = false;  // the server answered: any status code, the body complete
    long statusCode = 0;     // the HTTP status; 0 when no answer came
    std::string body;        // the raw bytes of the body (not necessarily text)
    std::string error;       // why it failed; empty when it succeeded
};

struct HttpRequest {
    std::string url;                                      // http:// or https:// only
    std::string tag;                                      // copied into the response
    RefPtr<Ref> target;                                   // kept alive until completion
    std::function<void(const HttpResponse&)> completion;  // engine thread; may be empty
};

}  // namespace engine
