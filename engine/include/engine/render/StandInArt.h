#pragma once
// Stand-in art is what the game shows in place of art that is not there: the picture of a
// missing image is drawn from its manifest line (AssetManifest.h) at the size the real one
// has, so every layout, bounding box and hit test behaves as with the real art, and a person
// looking at a snapshot still sees what is where. A picture is its shape filled with its
// colour on a transparent ground, antialiased, with a darker two-pixel outline so that
// neighbouring parts read apart, and its label in the middle in a contrasting colour when
// the label fits (a built-in pixel font, scaled up as far as it fits).
//
// Front ends call installStandInArt() once at start-up, after the asset directories are set.

#include "engine/render/AssetManifest.h"
#include "engine/render/Image.h"

namespace engine {

// The stand-in picture of a manifest line, premultiplied; empty for a non-picture line.
Image drawStandIn(const ManifestEntry& entry);

// Makes the texture cache draw missing images from the asset pack's manifest: a name with
// a picture line gets its picture, any other name the magenta square and one log line
// ("RENDER: "x.png" has no line in the manifest"), once per name.
void installStandInArt();
void installStandInArt(AssetManifest manifest);  // the same with a given manifest

}  // namespace engine
