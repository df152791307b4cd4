/*
 * Keeps the shared hooks in a function-local static, built on first call.
 */
#include "HeadlessHooks.h"

HeadlessHooks& headlessHooks() {
    static HeadlessHooks hooks;
    return hooks;
}
