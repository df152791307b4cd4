#include "GlProgram.h"

#include <vector>

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texel;
attribute vec4 a_bounds;
attribute vec4 a_color;
attribute vec4 a_edges;
attribute float a_w;
uniform vec2 u_toClip;
varying vec2 v_texel;
varying vec4 v_bounds;
varying vec4 v_color;
varying vec4 v_edges;
void main() {
    v_edges = a_edges;
    v_texel = a_texel;
    v_bounds = a_bounds;
    v_color = a_color;
    // Multiplied through by w, which GL divides out again: the corner stays put, and the
    // varyings are interpolated as s/w, t/w and 1/w are, affinely over the screen.
    gl_Position = vec4((a_position * u_toClip - 1.0) * a_w, 0.0, a_w);
}
)";

// Sampling as the software sampler samples (TextureSampler.cpp), texels fetched at their
// centres so no rounding of GL's own can reach a neighbour: nearest takes the texel the
// coordinate falls in; bilinear weighs the four around it with weights cut to 1/256 of a
// texel and rounds the sum; both clamp to the draw's texel rectangle. The sample times
// the modulation colour is rounded to a whole level, as the software rasterizer rounds it
// before it blends, so layers of translucent draws do not drift apart.
constexpr const char* kFragmentShader = R"(#version 100
precision highp float;
uniform sampler2D u_picture;
uniform vec2 u_texelSize;
uniform float u_nudge;
uniform float u_nearest;
varying vec2 v_texel;
varying vec4 v_bounds;
varying vec4 v_color;
varying vec4 v_edges;
vec4 texelAt(vec2 centre) {
    return texture2D(u_picture, clamp(centre, v_bounds.xy, v_bounds.zw) * u_texelSize);
}
void main() {
    // Closed edge to open edge, along s and along t: the software renderer's coverage.
    vec2 toward = sign(v_edges.yw - v_edges.xz);
    vec2 fromClosed = (v_texel - v_edges.xz) * toward;
    vec2 beforeOpen = (v_edges.yw - v_texel) * toward;
    if (fromClosed.x < 0.0 || fromClosed.y < 0.0 || beforeOpen.x <= 0.0 || beforeOpen.y <= 0.0)
        discard;
    vec4 sample;
    if (u_nearest > 0.5) {
        sample = texelAt(floor(v_texel + u_nudge) + 0.5);
    } else {
        vec2 at = v_texel - 0.5 + u_nudge;
        vec2 first = floor(at);
        vec2 w = floor((at - first) * 256.0) / 256.0;
        vec4 top = mix(texelAt(first + 0.5), texelAt(first + vec2(1.5, 0.5)), w.x);
        vec4 bottom = mix(texelAt(first + vec2(0.5, 1.5)), texelAt(first + 1.5), w.x);
        sample = floor(mix(top, bottom, w.y) * 255.0 + 0.5) / 255.0;
    }
    gl_FragColor = floor(sample * v_color * 255.0 + 0.5) / 255.0;
}
)";

// The software sampler rounds coordinates to 1/65536 of a texel, so one that falls on a texel
// edge is exact there and picks the texel after it; float comes out a hair either side. A
// nudge past float's error at texel coordinates in the thousands, and small enough that
// the coordinates it moves across an edge are rare (one in thousands along a turned edge).
constexpr float kNudge = 1.0f / 8192;

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint compile(GLenum kind, const char* source, std::string& why) {
    const GLuint shader = glCreateShader(kind);
    if (shader == 0) {
        why = "cannot create a shader";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        why = "shader does not compile: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (id_ != 0) glDeleteProgram(id_);
}

bool Program::build(std::string& why) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, why);
    if (vertex == 0) return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader, why);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glBindAttribLocation(id_, kPosition, "a_position");
    glBindAttribLocation(id_, kTexel, "a_texel");
    glBindAttribLocation(id_, kBounds, "a_bounds");
    glBindAttribLocation(id_, kColor, "a_color");
    glBindAttribLocation(id_, kEdges, "a_edges");
    glBindAttribLocation(id_, kDivisor, "a_w");
    glLinkProgram(id_);
    glDeleteShader(vertex);  // the program keeps them while it lives
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        why = "shaders do not link: " + infoLog(id_, true);
        return false;
    }
    toClip_ = glGetUniformLocation(id_, "u_toClip");
    texelSize_ = glGetUniformLocation(id_, "u_texelSize");
    nudge_ = glGetUniformLocation(id_, "u_nudge");
    nearest_ = glGetUniformLocation(id_, "u_nearest");
    picture_ = glGetUniformLocation(id_, "u_picture");
    use();
    glUniform1i(picture_, 0);
    return true;
}

void Program::setTarget(int width, int height) const {
    glUniform2f(toClip_, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
}

void Program::setPicture(int width, int height, bool nearest) const {
    glUniform2f(texelSize_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glUniform1f(nudge_, kNudge);
    glUniform1f(nearest_, nearest ? 1.0f : 0.0f);
}

}  // namespace engine::gl
