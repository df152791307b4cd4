#pragma once
// The one shader program every draw uses: a texel looked up at the interpolated texel
// coordinate clamped to the draw's texel rectangle (the software sampler's edge rule),
// times the premultiplied modulation colour. A corner's divisor (1 but for meshes seen in
// perspective) becomes its clip w, so GL interpolates texels perspective-correctly. GLSL ES
// 1.00.

#include <GLES2/gl2.h>

#include <string>

namespace engine::gl {

class Program {
public:
    // Attribute locations, bound before linking.
    enum Attribute : GLuint {
        kPosition = 0,
        kTexel = 1,
        kBounds = 2,
        kColor = 3,
        kEdges = 4,
        kDivisor = 5,
    };

    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Compiles and links; false with what went wrong.
    [[nodiscard]] bool build(std::string& why);
    void use() const { glUseProgram(id_); }
    // Pixels of the bound framebuffer, for the map from pixels to clip space.
    void setTarget(int width, int height) const;
    // The texture's size in texels; nearest sampling nudges coordinates that fall on a texel
    // edge (exact in the software sampler's fixed point, a hair off in float) the same way.
    void setPicture(int width, int height, bool nearest) const;

private:
    GLuint id_ = 0;
    GLint toClip_ = -1;
    GLint texelSize_ = -1;
    GLint nudge_ = -1;
    GLint nearest_ = -1;
    GLint picture_ = -1;
};

}  // namespace engine::gl
