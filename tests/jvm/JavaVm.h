#pragma once
// Starting the one Java VM a test program may have, with the test's classes on the class
// path and JNI checking on, and handing it to the library as the host does at load.

#include <gtest/gtest.h>
#include <jni.h>

#include <iterator>
#include <string>

namespace jvmtest {

// The VM's environment for this thread; null (with a test failure) when it did not start.
inline JNIEnv* startJavaVm() {
    std::string classPath = std::string("-Djava.class.path=") + ZUV_JVM_TEST_CLASS_PATH;
    std::string checkJni = "-Xcheck:jni";
    std::string serialGc = "-XX:+UseSerialGC";
    JavaVMOption options[] = {
        {classPath.data(), nullptr}, {checkJni.data(), nullptr}, {serialGc.data(), nullptr}};
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(std::size(options)), options,
                             JNI_FALSE};
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &arguments) != JNI_OK) {
        ADD_FAILURE() << "the Java VM did not start";
        return nullptr;
    }
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    return static_cast<JNIEnv*>(env);
}

// Binds one native method of a test class to a function of ours.
inline void registerNative(JNIEnv* env, const char* className, const char* name,
                           const char* signature, void* function) {
    jclass type = env->FindClass(className);
    ASSERT_NE(type, nullptr) << className << " is not on the class path";
    JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    ASSERT_EQ(env->RegisterNatives(type, &method, 1), JNI_OK) << className << "." << name;
    env->DeleteLocalRef(type);
}

}  // namespace jvmtest
