#pragma once
// Where this build keeps the pack it generates from the text sources under assets/ (drawn
// art, voices, effects and tunes): looked up after --assets and before the stand-ins.

#ifndef ZUV_GENERATED_DIR
#define ZUV_GENERATED_DIR ""
#endif

inline constexpr const char* kGeneratedPackDirectory = ZUV_GENERATED_DIR;
