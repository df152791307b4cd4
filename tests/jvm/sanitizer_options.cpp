// Sanitizer settings this program always needs, built in so it runs the same from CTest and
// by hand.

// The Java VM catches SIGSEGV itself (implicit null checks, safepoint polls), so
// AddressSanitizer leaves that signal to it.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

// The VM is never destroyed, so at exit it still holds its own C-heap blocks in ways
// LeakSanitizer cannot follow. They are matched by the VM's allocation functions (and the
// zip reader of its class path), never by module: a leak of ours stays reported even when
// it happens on a Java thread, with VM frames further down its stack.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\n"
           "leak:os::strdup\n"
           "leak:os::realloc\n"
           "leak:Java_java_util_zip_Inflater_init\n";
}

// The VM is not instrumented, so ThreadSanitizer sees only the libc calls it makes itself
// (memset on reused metaspace, its own pthread mutexes) and none of the VM's atomics that
// order them: it would report races inside the VM. Calls made directly by the VM are left
// out; everything our code does, on any thread, is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libjvm.so\n";
}
