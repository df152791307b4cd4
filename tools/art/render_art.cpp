// Renders the manifest's drawings into the generated pack (see ArtRenderer.h).

#include <iostream>
#include <string_view>
#include <vector>

#include "ArtRenderer.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return art::runRenderArt(arguments, std::cout, std::cerr);
}
