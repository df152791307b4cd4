/*
 * Forwards each call to the shared texture cache and keeps no state; fetchImageCatchMemory returns
 * nothing to its caller, since its result goes to the log.
 */
#include "kit/ORPMemoryManagement.h"

#include "engine/render/TextureCache.h"

void ORPMemoryManagement::releaseAllImageCatch() {
    engine::TextureCache::instance().removeAllTextures();
}

void ORPMemoryManagement::releaseUnusedImageCatch() {
    engine::TextureCache::instance().removeUnusedTextures();
}

void ORPMemoryManagement::releaseImageCatchForName(std::string_view file) {
    engine::TextureCache::instance().removeTextureForKey(file);
}

void ORPMemoryManagement::fetchImageCatchMemory() {
    engine::TextureCache::instance().logCachedTextures();
}
