/*
 * Holds the program's one set of hooks, empty until filled.
 */
#include "MonkeyHooks.h"

MonkeyHooks& monkeyHooks() {
    static MonkeyHooks hooks;
    return hooks;
}
