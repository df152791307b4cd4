#pragma once
// ORPMemoryManagement gives the kit's names to the texture cache's housekeeping. The game
// never calls it; it is kept for screens that want to free art between scenes.

#include <string_view>

class ORPMemoryManagement {
public:
    ORPMemoryManagement() = delete;

    static void releaseAllImageCatch();                           // drop every cached texture
    static void releaseUnusedImageCatch();                        // drop those nobody else holds
    static void releaseImageCatchForName(std::string_view file);  // drop one file's texture
    static void fetchImageCatchMemory();  // log the cached textures and their memory
};
