/*
 * Calls Java methods from native code by class name, method name and JNI signature. The public
 * functions pack their arguments into a CallSite and go through call(), which checks the signature
 * against the arguments and the wanted result, gets this thread's JNIEnv, looks the method up,
 * converts the arguments and invokes it. A call that is refused, not found or throws yields the
 * empty Outcome, so callers see false or null and no Java exception stays pending from the invoked
 * method. setVm() must come first; until then calls do nothing but trace and check.
 */
#include "engine/platform/JavaBridge.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {
// Atomic because env() may read it on one thread while another sets it.
std::atomic<JavaVM*> theVm{nullptr};

// What the VM calls the threads env() attached, so they can be told apart in a thread dump.
char attachedThreadName[] = "engine-native";

// Detaches, when its thread ends, a thread that env() attached: the VM keeps a Java thread
// object for every attached thread until it is detached.
struct AttachedThread {
    // Stays null on threads that env() did not attach, so those are left as they were when they
    // end.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// One parameter or the result of a JNI signature: its type letter, and for a class type
// the class name.
struct JavaType {
    char letter = 'V';
    // A view into the signature text, not a copy, so that text must outlive the JavaType and any
    // Signature holding it.
    std::string_view className;
};

struct Signature {
    std::vector<JavaType> parameters;
    JavaType result;
};

bool isPrimitive(char letter) {
    // 'V' is not in the set, which is why void is refused as a parameter or array element;
    // parseSignature() accepts it separately as a result.
    return std::string_view("ZBCSIJFD").find(letter) != std::string_view::npos;
}

// Reads one type at text[at], moving at past it; arrays read as the letter '['.
bool readType(std::string_view text, std::size_t& at, JavaType& type) {
    if (at >= text.size()) return false;
    if (text[at] == '[') {
        // All brackets are skipped and the element type is read only to validate it and move on.
        // "[[I" moves at from 0 to 3 and gives a single '['.
        while (at < text.size() && text[at] == '[')
            ++at;
        JavaType element;
        if (!readType(text, at, element)) return false;
        type = {'[', {}};
        return true;
    }
    if (text[at] == 'L') {
        const std::size_t end = text.find(';', at);
        // Refuses a class name without its closing ';' and the empty name "L;".
        if (end == std::string_view::npos || end == at + 1) return false;
        // For "Ljava/lang/String;" read at 0, end is 17, so the 16 characters between are the name
        // and at becomes 18.
        type = {'L', text.substr(at + 1, end - at - 1)};
        at = end + 1;
        return true;
    }
    if (!isPrimitive(text[at])) return false;
    type = {text[at++], {}};
    return true;
}

// Accepts a complete method signature or nothing. "(I[J)V" gives the parameters 'I' and '[' with
// at on the ')' at index 4, then reads the result 'V' and stops at 6, the length of the text.
std::optional<Signature> parseSignature(std::string_view text) {
    if (text.empty() || text.front() != '(') return std::nullopt;
    Signature signature;
    std::size_t at = 1;
    while (at < text.size() && text[at] != ')') {
        JavaType parameter;
        if (!readType(text, at, parameter)) return std::nullopt;
        signature.parameters.push_back(parameter);
    }
    // The loop also ends when the text runs out, which means there was no ')'.
    if (at >= text.size()) return std::nullopt;
    ++at;
    if (at < text.size() && text[at] == 'V') {
        signature.result = {'V', {}};
        ++at;
    } else if (!readType(text, at, signature.result)) {
        return std::nullopt;
    }
    // Characters left after the result make the whole signature invalid.
    if (at != text.size()) return std::nullopt;
    return signature;
}

bool accepts(const JavaType& parameter, const JavaArgument& argument) {
    using Kind = JavaArgument::Kind;
    switch (argument.kind()) {
        case Kind::Text:
            // These are the parameter types a Java String can be passed to; other class names are
            // refused for text.
            return parameter.letter == 'L' && (parameter.className == "java/lang/String" ||
                                               parameter.className == "java/lang/CharSequence" ||
                                               parameter.className == "java/lang/Object");
        case Kind::Int:
            // Exact match only, with no widening: toValues() fills the int member of the jvalue,
            // and a long or float parameter would read another member.
            return parameter.letter == 'I';
        case Kind::Boolean:
            return parameter.letter == 'Z';
        case Kind::Object:
            // Compares only the kind. That the object really is of the parameter's class is up to
            // the caller.
            return parameter.letter == 'L' || parameter.letter == '[';
    }
    return false;
}

// What the caller will do with the result. Anything accepts every return type, because the value
// is then ignored.
enum class Wanted { Anything, Boolean, Object };

// One call as the caller described it.
struct CallSite {
    // The views point at the caller's strings, so a CallSite is meant to live only as long as the
    // call it describes.
    std::string_view className;
    std::string_view method;
    std::string_view signature;
    jobject object = nullptr;  // null for a static call
    bool isStatic = true;
};

std::string nameOf(const CallSite& site) {
    std::string name(site.className);
    name += '.';
    name += site.method;
    return name;
}

// A wrong signature or argument list would make the VM read garbage, so such a call is
// refused with a line saying what to fix.
std::optional<Signature> checkContract(const CallSite& site, JavaArguments arguments,
                                       Wanted wanted) {
    const std::string name = nameOf(site);
    // Copied because a string_view need not end in a null character, which %s relies on.
    const std::string signatureText(site.signature);
    std::optional<Signature> signature = parseSignature(site.signature);
    if (!signature) {
        log("JNI: %s: \"%s\" is not a method signature", name.c_str(), signatureText.c_str());
        return std::nullopt;
    }
    bool fits = signature->parameters.size() == arguments.size();
    // fits is tested first, so a wrong count skips the loop and the index never passes the end of
    // the shorter list.
    for (std::size_t i = 0; fits && i < arguments.size(); ++i) {
        fits = accepts(signature->parameters[i], arguments.begin()[i]);
    }
    if (!fits) {
        log("JNI: %s%s cannot take the %zu argument(s) given; pass one per parameter", name.c_str(),
            signatureText.c_str(), arguments.size());
        return std::nullopt;
    }
    const char result = signature->result.letter;
    // Without this, a method returning an int would be called for a boolean and look as if it had
    // answered false.
    if ((wanted == Wanted::Boolean && result != 'Z') ||
        (wanted == Wanted::Object && result != 'L' && result != '[')) {
        log("JNI: %s%s does not return a %s", name.c_str(), signatureText.c_str(),
            wanted == Wanted::Boolean ? "boolean" : "reference");
        return std::nullopt;
    }
    return signature;
}

// Makes JNI calls of its own, so no exception may be pending on entry; reportThrown() clears it
// beforehand.
std::string describeThrown(JNIEnv* env, jthrowable thrown) {
    LocalRef<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
    jmethodID toString =
        throwable ? env->GetMethodID(throwable.get(), "toString", "()Ljava/lang/String;") : nullptr;
    if (!toString) {
        // A failed class or method lookup raises its own exception, which must not be left behind
        // while reporting the first one.
        env->ExceptionClear();
        return "an exception";
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
    // toString() is Java code and may throw as well; the report then settles for a general phrase.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    return JavaBridge::toString(env, text.get());
}

// The Java method threw: clear it (a pending exception makes every later JNI call on this
// thread illegal) and say what it was.
void reportThrown(JNIEnv* env, const CallSite& site) {
    // The reference has to be fetched before the clear, after which the VM no longer hands the
    // exception out.
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    log("JNI: %s threw %s", nameOf(site).c_str(), describeThrown(env, thrown.get()).c_str());
}

// JNI has a separate function for each return type, so the letter from the checked signature picks
// the call and the jvalue member that receives the result. Void leaves the value zeroed.
jvalue invokeStatic(JNIEnv* env, jclass type, jmethodID id, char result, const jvalue* args) {
    jvalue out{};
    switch (result) {
        case 'V':
            env->CallStaticVoidMethodA(type, id, args);
            break;
        case 'Z':
            out.z = env->CallStaticBooleanMethodA(type, id, args);
            break;
        case 'B':
            out.b = env->CallStaticByteMethodA(type, id, args);
            break;
        case 'C':
            out.c = env->CallStaticCharMethodA(type, id, args);
            break;
        case 'S':
            out.s = env->CallStaticShortMethodA(type, id, args);
            break;
        case 'I':
            out.i = env->CallStaticIntMethodA(type, id, args);
            break;
        case 'J':
            out.j = env->CallStaticLongMethodA(type, id, args);
            break;
        case 'F':
            out.f = env->CallStaticFloatMethodA(type, id, args);
            break;
        case 'D':
            out.d = env->CallStaticDoubleMethodA(type, id, args);
            break;
        // Takes both 'L' and '[', since arrays are returned as object references too.
        default:
            out.l = env->CallStaticObjectMethodA(type, id, args);
            break;
    }
    return out;
}

// The instance counterpart of invokeStatic(). The method ID must come from a class the object is
// an instance of, which call() checks beforehand.
jvalue invokeInstance(JNIEnv* env, jobject object, jmethodID id, char result, const jvalue* args) {
    jvalue out{};
    switch (result) {
        case 'V':
            env->CallVoidMethodA(object, id, args);
            break;
        case 'Z':
            out.z = env->CallBooleanMethodA(object, id, args);
            break;
        case 'B':
            out.b = env->CallByteMethodA(object, id, args);
            break;
        case 'C':
            out.c = env->CallCharMethodA(object, id, args);
            break;
        case 'S':
            out.s = env->CallShortMethodA(object, id, args);
            break;
        case 'I':
            out.i = env->CallIntMethodA(object, id, args);
            break;
        case 'J':
            out.j = env->CallLongMethodA(object, id, args);
            break;
        case 'F':
            out.f = env->CallFloatMethodA(object, id, args);
            break;
        case 'D':
            out.d = env->CallDoubleMethodA(object, id, args);
            break;
        default:
            out.l = env->CallObjectMethodA(object, id, args);
            break;
    }
    return out;
}

// What a call gave back: nothing when it was skipped or threw.
struct Outcome {
    // The defaults double as the failure answer, so a caller cannot tell a skipped call from one
    // that returned false or null.
    jboolean boolean = JNI_FALSE;
    LocalRef<jobject> object;
};

// The method, or null when the class or method is missing (the lookup's exception is
// cleared: a missing feature of the host is not an error).
jmethodID findMethod(JNIEnv* env, const CallSite& site, LocalRef<jclass>& type) {
    // The JNI lookups need null-terminated strings, which the views do not promise.
    const std::string className(site.className);
    const std::string method(site.method);
    const std::string signature(site.signature);
    type = LocalRef<jclass>(env, env->FindClass(className.c_str()));
    if (!type) {
        // FindClass leaves an exception pending when it fails, and the caller goes on using this
        // thread's env.
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID id = site.isStatic
                       ? env->GetStaticMethodID(type.get(), method.c_str(), signature.c_str())
                       : env->GetMethodID(type.get(), method.c_str(), signature.c_str());
    if (!id) env->ExceptionClear();
    return id;
}

// The arguments as JNI values; strings made for them are kept in strings until the call ends.
bool toValues(JNIEnv* env, JavaArguments arguments, std::vector<LocalRef<jstring>>& strings,
              std::vector<jvalue>& values) {
    // One zeroed value per argument, in order. The indexes match the signature's parameters
    // because checkContract() has already compared the counts.
    values.assign(arguments.size(), jvalue{});
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const JavaArgument& argument = arguments.begin()[i];
        switch (argument.kind()) {
            case JavaArgument::Kind::Text:
                strings.push_back(JavaBridge::toJavaString(env, argument.text()));
                // Gives up on the whole call rather than pass null where the caller supplied text.
                if (!strings.back()) return false;
                // The jvalue holds only the raw reference; strings is what keeps it alive while
                // Java runs.
                values[i].l = strings.back().get();
                break;
            case JavaArgument::Kind::Int:
                values[i].i = argument.intValue();
                break;
            case JavaArgument::Kind::Boolean:
                values[i].z = argument.boolValue() ? JNI_TRUE : JNI_FALSE;
                break;
            case JavaArgument::Kind::Object:
                values[i].l = argument.object();
                break;
        }
    }
    return true;
}

Outcome call(const CallSite& site, JavaArguments arguments, Wanted wanted) {
    trace("java", nameOf(site));
    // Checked before a JNIEnv is requested, so a wrong signature is logged even when no VM is set.
    const std::optional<Signature> signature = checkContract(site, arguments, wanted);
    if (!signature) return {};
    JNIEnv* env = JavaBridge::env();
    // A null object must stop here: IsInstanceOf() answers true for null and would let it through
    // the check below.
    if (!env || (!site.isStatic && !site.object)) return {};
    LocalRef<jclass> type;
    jmethodID id = findMethod(env, site, type);
    if (!id) return {};
    // Using a method ID on an object of an unrelated class is undefined in JNI. Instances of
    // subclasses pass.
    if (!site.isStatic && !env->IsInstanceOf(site.object, type.get())) {
        log("JNI: %s called on an object of another class", nameOf(site).c_str());
        return {};
    }

    std::vector<LocalRef<jstring>> strings;
    std::vector<jvalue> values;
    if (!toValues(env, arguments, strings, values)) return {};

    const char result = signature->result.letter;
    const jvalue out = site.isStatic ? invokeStatic(env, type.get(), id, result, values.data())
                                     : invokeInstance(env, site.object, id, result, values.data());
    // Comes before any use of out, whose value means nothing once the method has thrown.
    if (env->ExceptionCheck()) {
        reportThrown(env, site);
        return {};
    }
    Outcome outcome;
    if (result == 'Z') outcome.boolean = out.z;
    // Only for reference results, as otherwise out.l is not the member that was written. It is
    // wrapped even if the caller ignores it, because a native thread has no Java frame whose
    // return would drop the reference.
    if (result == 'L' || result == '[') outcome.object = LocalRef<jobject>(env, out.l);
    return outcome;
}
}  // namespace

void JavaBridge::setVm(JavaVM* vm) {
    theVm = vm;
}

JavaVM* JavaBridge::vm() {
    return theVm;
}

JNIEnv* JavaBridge::env() {
    JavaVM* vm = theVm;
    if (!vm) return nullptr;
    void* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on every call and must not be cached or
    // handed to another thread.
    const jint status = vm->GetEnv(&env, kJniVersion);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Detached is the one status that can be mended here, by attaching; anything else ends without
    // an env.
    if (status != JNI_EDETACHED) {
        log("JNI: the Java VM does not offer JNI version 0x%x", static_cast<unsigned>(kJniVersion));
        return nullptr;
    }
    JavaVMAttachArgs attach{kJniVersion, attachedThreadName, nullptr};
    if (vm->AttachCurrentThread(&env, &attach) != JNI_OK) {
        log("JNI: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Recorded only after a successful attach by this function. From then on GetEnv() succeeds on
    // this thread, and the thread_local detaches it when the thread ends.
    attachedThread.vm = vm;
    return static_cast<JNIEnv*>(env);
}

void JavaBridge::callStaticVoid(std::string_view className, std::string_view method,
                                std::string_view signature, JavaArguments arguments) {
    // The result may be of any type and is dropped; a failure shows only in the log, or not at all
    // if the class or method is missing.
    call({className, method, signature, nullptr, true}, arguments, Wanted::Anything);
}

bool JavaBridge::callStaticBoolean(std::string_view className, std::string_view method,
                                   std::string_view signature, JavaArguments arguments) {
    // False also stands for a call that was refused, not found or threw.
    return call({className, method, signature, nullptr, true}, arguments, Wanted::Boolean)
               .boolean == JNI_TRUE;
}

LocalRef<jobject> JavaBridge::callStaticObject(std::string_view className, std::string_view method,
                                               std::string_view signature,
                                               JavaArguments arguments) {
    return call({className, method, signature, nullptr, true}, arguments, Wanted::Object).object;
}

void JavaBridge::callVoid(jobject object, std::string_view className, std::string_view method,
                          std::string_view signature, JavaArguments arguments) {
    // className is where the method is looked up; the object itself may be of a subclass, whose
    // override then runs.
    call({className, method, signature, object, false}, arguments, Wanted::Anything);
}

bool JavaBridge::callBoolean(jobject object, std::string_view className, std::string_view method,
                             std::string_view signature, JavaArguments arguments) {
    return call({className, method, signature, object, false}, arguments, Wanted::Boolean)
               .boolean == JNI_TRUE;
}

LocalRef<jobject> JavaBridge::callObject(jobject object, std::string_view className,
                                         std::string_view method, std::string_view signature,
                                         JavaArguments arguments) {
    // Null may be Java's own answer or a call that did not happen, so callers have to test the
    // reference before using it.
    return call({className, method, signature, object, false}, arguments, Wanted::Object).object;
}

}  // namespace engine
