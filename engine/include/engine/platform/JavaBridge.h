#pragma once
// JavaBridge is the engine's way into the Java host. It keeps the Java VM handed over when
// the library is loaded, finds the JNI environment of whichever thread calls (attaching a
// thread the VM does not know, and detaching it again when the thread ends), and calls Java
// methods by class name (with slashes), method name and JNI signature. A class or method the
// host does not have makes the call a silent no-op, so a host without some feature still
// runs the game; an exception the Java method throws is cleared and logged. A signature that
// does not fit the arguments is refused with a log line before anything reaches the VM.
// Every call is traced as "java CLASS.METHOD", with or without a VM, so the desktop build
// shows what it would have called. Any thread may call.

#include <jni.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The JNI version the library reports at load and asks of the VM.
inline constexpr jint kJniVersion = JNI_VERSION_1_4;

// Owns one JNI local reference and deletes it when it goes. Local references belong to the
// thread that made them: keep a LocalRef on that thread.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept
        : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    ~LocalRef() { reset(); }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void reset() {  // delete the reference now
        if (ref_) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

// One argument of a Java call. Text goes over as a java.lang.String made for the call. The
// constructors are implicit so a call reads {"5", 42, true}; text is held as a view, so
// build the arguments in the call itself.
class JavaArgument {
public:
    enum class Kind { Text, Int, Boolean, Object };

    JavaArgument(std::string_view text) : kind_(Kind::Text), text_(text) {}
    JavaArgument(const char* text) : JavaArgument(std::string_view(text)) {}
    JavaArgument(const std::string& text) : JavaArgument(std::string_view(text)) {}
    JavaArgument(jint value) : kind_(Kind::Int), int_(value) {}
    JavaArgument(bool value) : kind_(Kind::Boolean), bool_(value) {}
    JavaArgument(jobject object) : kind_(Kind::Object), object_(object) {}
    JavaArgument(std::nullptr_t) : kind_(Kind::Object) {}  // a null reference

    Kind kind() const { return kind_; }
    std::string_view text() const { return text_; }
    jint intValue() const { return int_; }
    bool boolValue() const { return bool_; }
    jobject object() const { return object_; }

private:
    Kind kind_;
    std::string_view text_;
    jint int_ = 0;
    bool bool_ = false;
    jobject object_ = nullptr;
};

using JavaArguments = std::initializer_list<JavaArgument>;

class JavaBridge {
public:
    static void setVm(JavaVM* vm);  // the VM the library was loaded into (null: none)
    static JavaVM* vm();            // that VM, or null
    // The calling thread's environment, attaching the thread when the VM does not know it;
    // null when there is no VM or the thread cannot be attached.
    static JNIEnv* env();

    // Static methods. Whatever the method returns is dropped by callStaticVoid; the others
    // need a boolean or object result and give false or an empty reference when skipped.
    static void callStaticVoid(std::string_view className, std::string_view method,
                               std::string_view signature, JavaArguments arguments = {});
    static bool callStaticBoolean(std::string_view className, std::string_view method,
                                  std::string_view signature, JavaArguments arguments = {});
    static LocalRef<jobject> callStaticObject(std::string_view className, std::string_view method,
                                              std::string_view signature,
                                              JavaArguments arguments = {});

    // Instance methods of className called on object (a null object skips the call).
    static void callVoid(jobject object, std::string_view className, std::string_view method,
                         std::string_view signature, JavaArguments arguments = {});
    static bool callBoolean(jobject object, std::string_view className, std::string_view method,
                            std::string_view signature, JavaArguments arguments = {});
    static LocalRef<jobject> callObject(jobject object, std::string_view className,
                                        std::string_view method, std::string_view signature,
                                        JavaArguments arguments = {});

    // Java strings and UTF-8 text; a null string reads as "".
    static std::string toString(JNIEnv* env, jstring text);
    static LocalRef<jstring> toJavaString(JNIEnv* env, std::string_view text);
};

// UTF-8 and UTF-16 (what a Java string holds). Malformed input becomes U+FFFD, so text from
// either side never reaches the other as bytes it cannot read.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
