/*
 * Draws a frame's render items with OpenGL, plus flat ImGui pictures laid on boards in the world.
 * Building the object compiles the shaders and uploads the unit shapes and the named models once;
 * after that each frame sorts its items by distance and transparency, sets uniforms per item,
 * draws the meshes and ends with the floor shadows. The current shader build and the last alpha
 * live in Impl, so a draw goes in the order Use, Set, DrawMesh. Building, drawing and destroying
 * all issue GL calls and need the context to be current.
 */
#include "play/window/GlWorld.h"

// Must come before the GL headers: without it glext.h leaves out the prototypes of calls such as
// glCreateShader.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/MeshNames.h"
#include "engine/core/Debug.h"
#include "engine/math/Vector2.h"
#include "play/window/PictureAtlas.h"
#include "play/window/WorldModels.h"

namespace play {
namespace {

constexpr float kMeshPi = 3.14159265358979f;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
// A model's part: w 1 for the material's colour times (1 - rgb), w 0 for its own colour
// rgb. Shapes without the array read (0, 0, 0, 1): the material's colour.
layout(location = 2) in vec4 aTint;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = uNormal * aNormal;
    vUv = aPos.xy + 0.5;
    vTint = aTint;
}
)";

// Compiled twice, with and without CUTOUT. With uAmbient 0.45, a face turned up gets 0.45 of
// ambient light and one turned down 0.45 * 0.6 = 0.27. Picture rows run downward, so vUv.y 0 (the
// quad's bottom) reads v1 and 1 reads v0. Emission is multiplied by vTint.w, so parts with their
// own colour do not glow.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform vec4 uColor;
uniform int uTextured;  // 1: the colour times the picture at uUv (u0, v0 top, u1, v1)
uniform vec4 uUv;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform int uLit;  // 0 unlit, 1 lit on the outside, 2 lit on both faces (flat shapes)
uniform vec3 uLight;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    float light = 1.0;
    if (uLit > 0) {
        vec3 n = normalize(vNormal);
        float d = dot(n, -uLight);
        // Sky from above, a darker bounce from the floor: faces turned down read as under.
        float ambient = uAmbient * (uLit == 2 ? 1.0 : 0.8 + 0.2 * n.y);
        light = ambient + (1.0 - uAmbient) * (uLit == 2 ? abs(d) : max(d, 0.0));
    }
    vec4 base = vec4(vTint.w > 0.5 ? uColor.rgb * (1.0 - vTint.rgb) : vTint.rgb, uColor.a);
    if (uTextured == 1) base *= texture(uTex, vec2(mix(uUv.x, uUv.z, vUv.x), mix(uUv.w, uUv.y, vUv.y)));
#ifdef CUTOUT
    if (base.a < 0.02) discard;
#endif
    fragColor = vec4(base.rgb * light + uEmission * vTint.w, base.a);
}
)";

// Decals: positions in the world, a texture and a colour per corner.
const char* kDecalVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uVp;
out vec2 vUv;
out vec4 vColor;
void main() { gl_Position = uVp * vec4(aPos, 1.0); vUv = aUv; vColor = aColor; }
)";

const char* kDecalFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    if (c.a < 0.01) discard;
    fragColor = c;
}
)";

// Plain GL names with no destructor: copies share the same buffers, and ~GlWorld deletes them
// once.
struct Mesh {
    GLuint vao = 0, vbo = 0;
    // Vertices, not floats: what glDrawArrays expects.
    GLsizei count = 0;
    GLenum mode = GL_TRIANGLES;
};

using Verts = std::vector<float>;  // x y z nx ny nz

// Six floats per vertex; the strides in Upload and the loop in UploadModel count on this layout.
void Push(Verts& v, engine::Vector3 p, engine::Vector3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

Verts CubeVerts() {
    Verts v;
    const engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f}) {
            const engine::Vector3 n = axes[a] * s;
            // u and w are the same for both signs of s, so opposite faces wind opposite ways seen
            // from outside. That is fine only while Draw keeps face culling off.
            const engine::Vector3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            const engine::Vector3 c = n * 0.5f;
            const engine::Vector3 q[4] = {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f,
                                          c - u * 0.5f + w * 0.5f};
            // Two triangles per face share the diagonal q0-q2; six faces give 36 vertices.
            for (int i : {0, 1, 2, 0, 2, 3}) Push(v, q[i], n);
        }
    return v;
}

// A surface of revolution about y: profile(t) gives (radius, y) for t in 0..1, bottom to
// top. Normals come from the profile's slope, so round shapes shade smoothly.
Verts Revolve(const std::function<std::pair<float, float>(float)>& profile, int rings, int segments) {
    Verts v;
    auto vertex = [&](int r, int s) {
        const float t = static_cast<float>(r) / rings;
        const auto [radius, y] = profile(t);
        // The slope is taken half a ring to each side of t. The clamps keep profile() within 0..1,
        // so the two ends use a one-sided slope.
        const float e = 0.5f / rings;
        const auto [r0, y0] = profile(std::max(0.0f, t - e));
        const auto [r1, y1] = profile(std::min(1.0f, t + e));
        const float a = 2.0f * kMeshPi * static_cast<float>(s) / segments;
        const float c = std::cos(a), sn = std::sin(a);
        // The tangent (dr, dy) turned outward: (dy, -dr) in the profile's plane.
        engine::Vector3 n(c * (y1 - y0), -(r1 - r0), sn * (y1 - y0));
        // When both samples coincide there is no slope to normalise; the normal then points
        // straight up or down, by the half the vertex is in.
        n = n.sqrMagnitude() > 1e-12f ? n.normalized() : engine::Vector3(0, y > 0 ? 1.0f : -1.0f, 0);
        Push(v, engine::Vector3(radius * c, y, radius * sn), n);
    };
    // Each cell of the ring and segment grid becomes two triangles: a sphere of 12 by 20 has 12 *
    // 20 * 6 = 1440 vertices. The last segment ends at a full turn, which closes the seam without
    // wrapping the index.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            for (auto [dr, ds] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) vertex(r + dr, s + ds);
    return v;
}

Verts SphereVerts() {
    return Revolve(
        [](float t) {
            // t 0..1 becomes an angle from -90 to 90 degrees: t 0 is the bottom pole, t 0.5 the
            // equator with radius 0.5 at y 0.
            const float a = kMeshPi * (t - 0.5f);
            return std::pair{0.5f * std::cos(a), 0.5f * std::sin(a)};
        },
        12, 20);
}

// In a unit box: hemispheres squashed to half height around a short cylinder, so the
// usual 1x2x1 size gives a round capsule.
Verts CapsuleVerts() {
    return Revolve(
        [](float t) {
            // The three pieces meet at t 0.25 (radius 0.5, y -0.25) and t 0.75 (radius 0.5, y
            // 0.25). With 16 rings, rings 4 and 12 fall exactly on these joints; keep the ring
            // count a multiple of 4.
            if (t < 0.25f) {
                const float a = kMeshPi * (t / 0.25f * 0.5f - 0.5f);
                return std::pair{0.5f * std::cos(a), -0.25f + 0.25f * std::sin(a)};
            }
            if (t > 0.75f) {
                const float a = kMeshPi * ((t - 0.75f) / 0.25f * 0.5f);
                return std::pair{0.5f * std::cos(a), 0.25f + 0.25f * std::sin(a)};
            }
            return std::pair{0.5f, -0.25f + (t - 0.25f)};
        },
        16, 20);
}

Verts CylinderVerts() {
    // Flat caps and a straight side; the rings fall on the rims, so each part is flat.
    return Revolve(
        [](float t) {
            // The rims are at t 0.2 and 0.8, which 5 rings hit at r = 1 and r = 4. A ring count
            // that is not a multiple of 5 would miss them and cut the edges off at a slant.
            if (t < 0.2f) return std::pair{t / 0.2f * 0.5f, -0.5f};
            if (t > 0.8f) return std::pair{(1.0f - t) / 0.2f * 0.5f, 0.5f};
            return std::pair{0.5f, -0.5f + (t - 0.2f) / 0.6f};
        },
        5, 24);
}

Verts PlaneVerts() {
    Verts v;
    // One unit on a side, lying in the xz plane with its normal up.
    const engine::Vector3 q[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    for (int i : {0, 1, 2, 0, 2, 3}) Push(v, q[i], engine::Vector3(0, 1, 0));
    return v;
}

Verts QuadVerts() {
    Verts v;
    const engine::Vector3 q[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    // The quad faces -z. Drawn as a mesh it is lit by the size of the dot product, so the normal's
    // sign does not matter there.
    for (int i : {0, 1, 2, 0, 2, 3}) Push(v, q[i], engine::Vector3(0, 0, -1));
    return v;
}

// Makes a vertex array of position and normal. Attribute 2 stays disabled, so the shader reads the
// constant that Draw sets with glVertexAttrib4f. The new vertex array is still bound on return.
Mesh Upload(const Verts& v, GLenum mode = GL_TRIANGLES, bool dynamic = false) {
    Mesh m;
    m.mode = mode;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    // glVertexAttribPointer records the buffer bound at that moment, so both binds must come
    // before the attribute setup.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // Six floats make one vertex: the cube's 216 floats give 36.
    m.count = static_cast<GLsizei>(v.size() / 6);
    return m;
}

// A model's parts in one buffer (x y z nx ny nz and the tint), so it is one draw.
Mesh UploadModel(const std::vector<ModelPart>& parts, const std::function<const Verts&(engine::PrimitiveShape)>& shape) {
    std::vector<float> v;
    for (const ModelPart& part : parts) {
        const engine::Matrix4x4& m = part.local;
        // The columns of the part's 3x3 block; their cross products form the cofactor matrix that
        // turns normals, as in NormalMatrix.
        const engine::Vector3 a(m(0, 0), m(1, 0), m(2, 0)), b(m(0, 1), m(1, 1), m(2, 1)), c(m(0, 2), m(1, 2), m(2, 2));
        const engine::Vector3 cof[3] = {engine::Vector3::Cross(b, c), engine::Vector3::Cross(c, a),
                                        engine::Vector3::Cross(a, b)};
        // A part that follows the material stores 1 - colour, which the shader undoes: a part at
        // 0.8 is stored as 0.2, and with a material of 0.5 it shows 0.5 * (1 - 0.2) = 0.4. Stored
        // this way, all zeros means the plain material colour.
        const float tint[4] = {part.ownColour ? part.colour.r : 1.0f - part.colour.r,
                               part.ownColour ? part.colour.g : 1.0f - part.colour.g,
                               part.ownColour ? part.colour.b : 1.0f - part.colour.b, part.ownColour ? 0.0f : 1.0f};
        const Verts& src = shape(part.shape);
        for (size_t i = 0; i + 5 < src.size(); i += 6) {
            // Positions are baked into the model's space, so at draw time only the item's own
            // matrix is left to apply.
            const engine::Vector3 p = m.MultiplyPoint3x4(engine::Vector3(src[i], src[i + 1], src[i + 2]));
            engine::Vector3 n = cof[0] * src[i + 3] + cof[1] * src[i + 4] + cof[2] * src[i + 5];
            // A part flattened along two axes can leave a zero normal; up stands in, as
            // normalising zero has no direction.
            n = n.sqrMagnitude() > 1e-12f ? n.normalized() : engine::Vector3(0, 1, 0);
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, tint[0], tint[1], tint[2], tint[3]});
        }
    }
    Mesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    // Ten floats a vertex: position at byte 0, normal at 12, tint at 24.
    constexpr GLsizei kStride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that later attribute calls cannot change this vertex array by accident.
    glBindVertexArray(0);
    mesh.count = static_cast<GLsizei>(v.size() / 10);
    return mesh;
}

// Returns the shader's name even when compiling failed; the failure only goes to the log, with the
// message cut to fit the buffer.
GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        engine::Debug::LogError(std::string("Window: a shader did not compile: ") + log);
    }
    return s;
}

// The cofactor matrix carries normals through any scale, flat ones included.
void NormalMatrix(const engine::Matrix4x4& m, float out[9]) {
    // Example: a scale of (2, 0, 3) has the columns (2,0,0), (0,0,0) and (0,0,3). Their cross
    // products leave only c x a = (0,6,0), so an up normal stays up and the shader normalises its
    // length. An inverse transpose would not exist for this matrix.
    const engine::Vector3 a(m(0, 0), m(1, 0), m(2, 0)), b(m(0, 1), m(1, 1), m(2, 1)), c(m(0, 2), m(1, 2), m(2, 2));
    const engine::Vector3 cols[3] = {engine::Vector3::Cross(b, c), engine::Vector3::Cross(c, a),
                                     engine::Vector3::Cross(a, b)};
    for (int i = 0; i < 3; ++i) {
        // Written column by column, the order glUniformMatrix3fv reads when its transpose flag is
        // GL_FALSE.
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
}

// The quad's right edge lies left of its left edge on screen (its winding turned): the
// eye is behind its face. Corners behind the eye leave it as it is.
bool SeenFromBehind(const engine::Vector3 corners[4], const engine::Matrix4x4& viewProjection) {
    engine::Vector2 p[3];
    const int which[3] = {0, 1, 3};  // lower-left, upper-left, lower-right
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3& c = corners[which[i]];
        const engine::Vector4 clip = viewProjection * engine::Vector4(c.x, c.y, c.z, 1.0f);
        // At or behind the eye, w is zero or negative, and the division would blow up or mirror
        // the point.
        if (clip.w <= 1e-4f) return false;
        p[i] = engine::Vector2(clip.x / clip.w, clip.y / clip.w);
    }
    const engine::Vector2 right = p[2] - p[0], up = p[1] - p[0];
    // The sign of the 2D cross product gives the winding. Right (1,0) and up (0,1) give 1, seen
    // from the front; right (-1,0) gives -1, seen from behind.
    return right.x * up.y - right.y * up.x < 0.0f;
}

// One build of the world shader and where its uniforms are.
struct WorldShading {
    GLuint program = 0;
    // -1 is the location GL ignores without an error, so a uniform the compiler dropped can still
    // be set.
    GLint uMvp = -1, uNormal = -1, uColor = -1, uEmission = -1, uLit = -1, uLight = -1, uAmbient = -1;
    GLint uTextured = -1, uUv = -1, uTex = -1;

    void Build(const std::string& fragment) {
        // Uniform locations belong to one program, so each build looks up its own.
        program = glCreateProgram();
        const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str());
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // Attached shaders are only marked for deletion here; GL frees them along with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        uMvp = glGetUniformLocation(program, "uMvp");
        uNormal = glGetUniformLocation(program, "uNormal");
        uColor = glGetUniformLocation(program, "uColor");
        uEmission = glGetUniformLocation(program, "uEmission");
        uLit = glGetUniformLocation(program, "uLit");
        uLight = glGetUniformLocation(program, "uLight");
        uAmbient = glGetUniformLocation(program, "uAmbient");
        uTextured = glGetUniformLocation(program, "uTextured");
        uUv = glGetUniformLocation(program, "uUv");
        uTex = glGetUniformLocation(program, "uTex");
    }
};

}  // namespace

// The GL objects and the drawing state shared by GlWorld's methods.
struct GlWorld::Impl {
    // Solid colours never discard, so llvmpipe tests depth before shading; only pictures
    // (with their clear parts) take the cut-out build.
    WorldShading solid, cutout;
    // Must name the program GL has in use, because Set writes through these locations. Change it
    // through Use only.
    WorldShading* cur = &solid;
    float alpha = 1.0f;  // of the colour last set: a clear solid is not drawn at all
    GLuint decalProgram = 0, decalVao = 0, decalVbo = 0;
    GLint uDecalVp = -1, uDecalTex = -1;
    // A member so that its memory is reused from one decal to the next.
    std::vector<float> decalVerts;
    // The drawing order, kept from frame to frame.
    std::vector<std::pair<float, std::uint32_t>> order;
    Mesh cube, sphere, capsule, cylinder, plane, quad, line;
    // Keyed by the address of the part list, not by name: a lookup hits only if FindWorldModel
    // hands out the same list each time. On a miss DrawModel draws part by part.
    std::map<const std::vector<ModelPart>*, Mesh> models;  // each named mesh's model, baked

    // Any shape without a case of its own, Custom included, becomes the cube.
    const Mesh& MeshFor(engine::PrimitiveShape s) const {
        switch (s) {
            case engine::PrimitiveShape::Sphere:
                return sphere;
            case engine::PrimitiveShape::Capsule:
                return capsule;
            case engine::PrimitiveShape::Cylinder:
                return cylinder;
            case engine::PrimitiveShape::Plane:
                return plane;
            case engine::PrimitiveShape::Quad:
                return quad;
            default:
                return cube;
        }
    }

    // Writes to the current build's uniforms, so Use must come first. It also keeps the colour's
    // alpha for DrawMesh to test, which ties each DrawMesh to the Set before it.
    void Set(const engine::Matrix4x4& viewProjection, const engine::Matrix4x4& model, const engine::Color& color,
             const engine::Color& emission, int lit) {
        const engine::Matrix4x4 mvp = viewProjection * model;
        float normal[9];
        NormalMatrix(model, normal);
        glUniformMatrix4fv(cur->uMvp, 1, GL_FALSE, mvp.m);
        glUniformMatrix3fv(cur->uNormal, 1, GL_FALSE, normal);
        glUniform4f(cur->uColor, color.r, color.g, color.b, color.a);
        glUniform3f(cur->uEmission, emission.r, emission.g, emission.b);
        glUniform1i(cur->uLit, lit);
        alpha = color.a;
    }

    void Use(WorldShading& shading) {
        cur = &shading;
        glUseProgram(shading.program);
    }

    void DrawMesh(const Mesh& m) {
        // The limit equals the shader's own discard limit. Pictures are not skipped here: their
        // final alpha also depends on the texture.
        if (cur == &solid && alpha < 0.02f) return;  // what the cut-out build would discard whole
        glBindVertexArray(m.vao);
        glDrawArrays(m.mode, 0, m.count);
    }
};

GlWorld::GlWorld() : impl_(std::make_unique<Impl>()) {
    Impl& g = *impl_;
    const std::string fragment = kFragment;
    g.solid.Build(fragment);
    // GLSL wants #version before anything else, so the define goes in after the first line break.
    // That break is at index 17, so the split is at 18.
    const size_t afterVersion = fragment.find('\n') + 1;
    g.cutout.Build(fragment.substr(0, afterVersion) + "#define CUTOUT 1\n" + fragment.substr(afterVersion));
    g.decalProgram = glCreateProgram();
    const GLuint dvs = Compile(GL_VERTEX_SHADER, kDecalVertex), dfs = Compile(GL_FRAGMENT_SHADER, kDecalFragment);
    glAttachShader(g.decalProgram, dvs);
    glAttachShader(g.decalProgram, dfs);
    glLinkProgram(g.decalProgram);
    glDeleteShader(dvs);
    glDeleteShader(dfs);
    g.uDecalVp = glGetUniformLocation(g.decalProgram, "uVp");
    g.uDecalTex = glGetUniformLocation(g.decalProgram, "uTex");
    glGenVertexArrays(1, &g.decalVao);
    glGenBuffers(1, &g.decalVbo);
    glBindVertexArray(g.decalVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.decalVbo);
    glEnableVertexAttribArray(0);
    // Nine floats a vertex: position at byte 0, texture coordinates at 12, colour at 20. DrawDecal
    // fills the buffer in this order.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    g.cube = Upload(CubeVerts());
    g.sphere = Upload(SphereVerts());
    g.capsule = Upload(CapsuleVerts());
    g.cylinder = Upload(CylinderVerts());
    g.plane = Upload(PlaneVerts());
    g.quad = Upload(QuadVerts());
    // Twelve zeros reserve room for two vertices; Draw overwrites them for each segment without
    // resizing the buffer.
    g.line = Upload(Verts(12, 0.0f), GL_LINES, true);
    {
        // Upload keeps no copy of the vertices, so the shapes are built again here for baking and
        // dropped at the end of the block.
        const Verts cube = CubeVerts(), cylinder = CylinderVerts(), sphere = SphereVerts();
        auto shape = [&](engine::PrimitiveShape s) -> const Verts& {
            // Baking knows the cylinder and the sphere; every other part shape is baked as a cube.
            return s == engine::PrimitiveShape::Cylinder ? cylinder : s == engine::PrimitiveShape::Sphere ? sphere : cube;
        };
        for (const char* name : content::mesh_names::kAll)
            if (const std::vector<ModelPart>* parts = FindWorldModel(name)) g.models[parts] = UploadModel(*parts, shape);
    }
}

// Meshes hold bare GL names, so a mesh added to Impl must be added to this list as well.
GlWorld::~GlWorld() {
    Impl& g = *impl_;
    for (Mesh* m : {&g.cube, &g.sphere, &g.capsule, &g.cylinder, &g.plane, &g.quad, &g.line}) {
        glDeleteBuffers(1, &m->vbo);
        glDeleteVertexArrays(1, &m->vao);
    }
    for (auto& [parts, m] : g.models) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteProgram(g.solid.program);
    glDeleteProgram(g.cutout.program);
    glDeleteBuffers(1, &g.decalVbo);
    glDeleteVertexArrays(1, &g.decalVao);
    glDeleteProgram(g.decalProgram);
}

// Lays a flat draw list of width by height pixels over the quad. Corners go lower left, upper
// left, upper right, lower right. Each command is unpacked from its indices into world-space
// triangles and drawn with its own texture.
void GlWorld::DrawDecal(const ImDrawList& flat, float width, float height, const engine::Vector3 corners[4],
                        const engine::Matrix4x4& viewProjection) {
    // A zero width or height would divide by zero further down.
    if (flat.CmdBuffer.empty() || width <= 0 || height <= 0) return;
    Impl& g = *impl_;
    // Seen from behind, a board would read mirrored: its right edge then shows on the
    // left, so its picture is laid the other way across, readable from both sides.
    const engine::Vector3 facing[4] = {corners[3], corners[2], corners[1], corners[0]};
    // The swapped array exchanges left and right and keeps top and bottom. It lives until the
    // function returns, so pointing corners at it is valid.
    if (SeenFromBehind(corners, viewProjection)) corners = facing;
    glUseProgram(g.decalProgram);
    glUniformMatrix4fv(g.uDecalVp, 1, GL_FALSE, viewProjection.m);
    glUniform1i(g.uDecalTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.decalVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.decalVbo);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth is tested but not written, so the picture's layers blend over one another in list
    // order.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Slightly toward the eye: a sign's face lies on its board.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the decal toward the eye, which avoids flicker between it and the board
    // in the same plane.
    glPolygonOffset(-1.0f, -2.0f);
    for (const ImDrawCmd& cmd : flat.CmdBuffer) {
        if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
        g.decalVerts.clear();
        for (unsigned i = 0; i < cmd.ElemCount; ++i) {
            // An index counts from its command's own vertex offset, so both offsets are needed.
            const ImDrawVert& v = flat.VtxBuffer[static_cast<int>(cmd.VtxOffset + flat.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)])];
            // Bilinear over the quad: u across, v up.
            const float u = v.pos.x / width, t = 1.0f - v.pos.y / height;
            const engine::Vector3 bottom = corners[0] + (corners[3] - corners[0]) * u;
            const engine::Vector3 top = corners[1] + (corners[2] - corners[1]) * u;
            const engine::Vector3 p = bottom + (top - bottom) * t;
            // Red is read from the lowest byte and alpha from the highest: 0x80FFFFFF is white at
            // 128 / 255, about half opaque.
            const ImU32 c = v.col;
            g.decalVerts.insert(g.decalVerts.end(),
                                {p.x, p.y, p.z, v.uv.x, v.uv.y, static_cast<float>(c & 0xFF) / 255.0f,
                                 static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                                 static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                                 static_cast<float>((c >> 24) & 0xFF) / 255.0f});
        }
        // The texture id carries a GL texture name, so it is narrowed back to one.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.decalVerts.size() * sizeof(float)),
                     g.decalVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cmd.ElemCount));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes must come back on: while they are off, even clearing the depth buffer has no
    // effect.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Gives each texture name a light tint of its own in place of its picture. An empty name gives
// white, which leaves the item's colour unchanged.
engine::Color GlWorld::TextureTint(const std::string& texture) {
    if (texture.empty()) return engine::Color::white();
    const std::size_t h = std::hash<std::string>{}(texture);
    // One byte of the hash per channel, mapped to 0.75..1: byte 0 gives 0.75 and byte 255 gives 1,
    // so a tint darkens a colour by a quarter at most.
    auto channel = [&](int shift) { return 0.75f + 0.25f * static_cast<float>((h >> shift) & 0xff) / 255.0f; };
    return engine::Color(channel(0), channel(8), channel(16), 1.0f);
}

// Draws one frame's items. With no atlas, sprites are plain coloured quads.
void GlWorld::Draw(const std::vector<engine::RenderItem>& items, const engine::Matrix4x4& view,
                   const engine::Matrix4x4& projection, PictureAtlas* pictures) {
    Impl& g = *impl_;
    // Pictures first, so the atlas is complete before anything samples it.
    std::vector<PictureAtlas::Uv> uvs(items.size());
    if (pictures) {
        // uvs runs parallel to items, not to the sorted order, so it is read later by the item's
        // own index.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].kind == engine::RenderItem::Kind::Sprite && !items[i].sprite.empty())
                uvs[i] = pictures->Find(items[i].sprite);
        pictures->Upload();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pictures->texture());
    }
    const engine::Matrix4x4 vp = projection * view;
    // The sun comes from above, a little from the front left.
    const engine::Vector3 light = engine::Vector3(0.35f, -1.0f, 0.55f).normalized();
    // This value is context state, not part of a vertex array, so it serves each mesh from Upload;
    // baked models have their own array instead.
    glVertexAttrib4f(2, 0.0f, 0.0f, 0.0f, 1.0f);  // shapes without a tint array: the material's colour
    // glUniform acts on the program in use, hence Use first. Solid comes last so that it is the
    // current build when the items start.
    for (WorldShading* shading : {&g.cutout, &g.solid}) {
        g.Use(*shading);
        glUniform3f(shading->uLight, light.x, light.y, light.z);
        glUniform1f(shading->uAmbient, 0.45f);
        glUniform1i(shading->uTex, 0);
        glUniform1i(shading->uTextured, 0);
    }
    glEnable(GL_DEPTH_TEST);
    // The shapes' windings are not consistent and flat ones are seen from both sides, so no face
    // may be culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const engine::Vector3 eye = view.inverse().GetPosition();
    SortForDepth(items, eye);
    for (const auto& [key, at] : g.order) {
        const size_t index = at;
        const engine::RenderItem& item = items[index];
        const engine::Color color = item.color * GlWorld::TextureTint(item.texture);
        switch (item.kind) {
            case engine::RenderItem::Kind::Mesh:
                // A mesh with a named model is drawn whole by DrawModel; any other falls through
                // and is drawn as its primitive shape.
                if (const std::vector<ModelPart>* parts = ModelOf(item)) {
                    DrawModel(item, *parts, color, vp);
                    break;
                }
                [[fallthrough]];
            case engine::RenderItem::Kind::Sprite: {
                const Mesh& mesh = item.kind == engine::RenderItem::Kind::Sprite ? g.quad : g.MeshFor(item.shape);
                if (item.outlined) {
                    // A slightly larger shell in the outline colour, behind the object itself.
                    const float grow = 1.0f + 0.02f * std::max(1.0f, item.outlineWidth);
                    // The shell is larger, so its near side lies in front of the object. If it
                    // wrote depth, the object drawn next would fail the depth test against it. An
                    // outline width of 3 grows it by 1.06, and widths below 1 count as 1.
                    glDepthMask(GL_FALSE);
                    g.Set(vp, item.model * engine::Matrix4x4::Scale(engine::Vector3(grow, grow, grow)),
                          item.outlineColor, engine::Color::black(), 0);
                    g.DrawMesh(mesh);
                    glDepthMask(GL_TRUE);
                }
                const bool flat =
                    item.shape == engine::PrimitiveShape::Plane || item.shape == engine::PrimitiveShape::Quad;
                const bool pictured =
                    pictures && item.kind == engine::RenderItem::Kind::Sprite && !item.sprite.empty();
                // Before Set, because Set fills the uniforms of whichever build is current.
                if (pictured) g.Use(g.cutout);
                g.Set(vp, item.model, color, item.emission,
                      item.kind == engine::RenderItem::Kind::Sprite ? 0
                      : flat                                        ? 2
                                                                    : 1);
                if (pictured) {
                    const PictureAtlas::Uv& uv = uvs[index];
                    // Stays on until the next Draw; only pictured sprites use this build, and each
                    // sets its own rectangle.
                    glUniform1i(g.cutout.uTextured, 1);
                    glUniform4f(g.cutout.uUv, uv.u0, uv.v0, uv.u1, uv.v1);
                }
                g.DrawMesh(mesh);
                // Later items and the shadows expect the solid build to be current.
                if (pictured) g.Use(g.solid);
                break;
            }
            case engine::RenderItem::Kind::Line: {
                const size_t n = item.points.size();
                // Written as i + 1 < n so that an empty list, where n - 1 would wrap around, draws
                // nothing.
                for (size_t i = 0; i + 1 < n; ++i) {
                    // The colour is constant along a segment and steps from the first to the last:
                    // four points make three segments at t 0, 0.5 and 1. Two points make a single
                    // segment in the start colour.
                    const float t = n > 2 ? static_cast<float>(i) / static_cast<float>(n - 2) : 0.0f;
                    const engine::Color c = engine::Color::Lerp(item.color, item.endColor, t);
                    const engine::Vector3 a = item.points[i], b = item.points[i + 1];
                    const float verts[12] = {a.x, a.y, a.z, 0, 1, 0, b.x, b.y, b.z, 0, 1, 0};
                    glBindBuffer(GL_ARRAY_BUFFER, g.line.vbo);
                    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof verts, verts);
                    // Line points are used as world positions, hence the identity; unlit, so the
                    // normals in the buffer have no effect.
                    g.Set(vp, engine::Matrix4x4::identity(), c, engine::Color::black(), 0);
                    g.DrawMesh(g.line);
                }
                break;
            }
        }
    }
    // Last, when the depth buffer already holds the solids that should hide a shadow.
    DrawShadows(items, vp, light, eye);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlWorld::SortForDepth(const std::vector<engine::RenderItem>& items, const engine::Vector3& eye) {
    // Opaque solids nearest first, so what they hide fails the depth test before it is
    // shaded; then the outlined ones (their shells must lie over what is behind them); then
    // see-through solids farthest first; sprites and lines last in the list's own order.
    std::vector<std::pair<float, std::uint32_t>>& order = impl_->order;
    order.clear();
    constexpr float kBand = 1e6f;  // keys of one group stay below the next group's
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::RenderItem& item = items[i];
        float key;
        if (item.kind != engine::RenderItem::Kind::Mesh) {
            // The index itself is the order; floats of this size still hold whole numbers exactly.
            key = 4.0f * kBand + static_cast<float>(i);
        } else {
            // The squared distance is capped at 500,000 so that the groups cannot overlap. At 10
            // units an opaque solid gets 100, an outlined one 1,000,100 and a see-through one
            // 2,999,900. A see-through one at 5 units gets 2,999,975 and so is drawn after it.
            const float d = std::min((item.model.GetPosition() - eye).sqrMagnitude(), kBand * 0.5f);
            // Tested before the outline: a solid that is both see-through and outlined sorts with
            // the see-through ones.
            if (item.color.a < 0.99f) key = 3.0f * kBand - d;
            else if (item.outlined) key = 1.0f * kBand + d;
            else key = d;
        }
        order.emplace_back(key, static_cast<std::uint32_t>(i));
    }
    std::sort(order.begin(), order.end());  // equal keys keep the list's order by index
}

const std::vector<ModelPart>* GlWorld::ModelOf(const engine::RenderItem& item) {
    if (item.shape != engine::PrimitiveShape::Custom) return nullptr;
    // The cast gives null for a null renderer as well as for another type, so both end up without
    // a model.
    const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(item.renderer);
    return mesh ? FindWorldModel(mesh->meshName()) : nullptr;
}

void GlWorld::DrawModel(const engine::RenderItem& item, const std::vector<ModelPart>& parts,
                        const engine::Color& color, const engine::Matrix4x4& vp) {
    Impl& g = *impl_;
    if (item.outlined) {
        // Each part's shell, so the outline follows the model, not its box.
        const float grow = 1.0f + 0.03f * std::max(1.0f, item.outlineWidth);
        glDepthMask(GL_FALSE);
        for (const ModelPart& part : parts) {
            // The scale is applied first, in the part's own space, so each part grows about its
            // own centre and not about the model's.
            g.Set(vp, item.model * part.local * engine::Matrix4x4::Scale(engine::Vector3(grow, grow, grow)),
                  item.outlineColor, engine::Color::black(), 0);
            g.DrawMesh(g.MeshFor(part.shape));
        }
        glDepthMask(GL_TRUE);
    }
    const auto baked = g.models.find(&parts);
    if (baked != g.models.end()) {
        // The parts' colours are already in the vertices, so the item's colour and emission go in
        // once for the whole model.
        g.Set(vp, item.model, color, item.emission, 1);
        g.DrawMesh(baked->second);
        return;
    }
    for (const ModelPart& part : parts) {
        // The same rule as the baked tint: an own colour stands alone and does not glow, any other
        // multiplies the item's colour.
        const engine::Color c =
            part.ownColour ? part.colour
                           : engine::Color(color.r * part.colour.r, color.g * part.colour.g, color.b * part.colour.b, color.a);
        g.Set(vp, item.model * part.local, c, part.ownColour ? engine::Color::black() : item.emission, 1);
        g.DrawMesh(g.MeshFor(part.shape));
    }
}

void GlWorld::DrawShadows(const std::vector<engine::RenderItem>& items, const engine::Matrix4x4& vp,
                          const engine::Vector3& light, const engine::Vector3& eye) {
    // Each small solid flattened onto the floor along the sun: where it stands, and where a
    // carried or thrown box is over the floor. Drawn once per spot, so overlapping shadows
    // do not darken twice.
    Impl& g = *impl_;
    constexpr float kFloor = 0.02f;
    constexpr float kShadowReach = 10.0f;
    engine::Matrix4x4 flatten = engine::Matrix4x4::identity();
    // Slides a point along the light down to y 0, then sets its height to kFloor. With light
    // (0.35, -1, 0.55) the factors are 0.35 and 0.55, so a point 2 up lands 0.7 further in x and
    // 1.1 in z. The light must not be horizontal, since light.y is the divisor.
    flatten(0, 1) = -light.x / light.y;
    flatten(2, 1) = -light.z / light.y;
    flatten(1, 1) = 0.0f;
    flatten(1, 3) = kFloor;
    // The stencil marks each shadowed pixel once.
    glEnable(GL_STENCIL_TEST);
    // Passes only where the stencil is still 0, and a drawn pixel raises it to 1, so a second
    // shadow is rejected there. The stencil is not cleared here: it must be 0 when the frame
    // starts.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -8.0f);
    for (const engine::RenderItem& item : items) {
        if (item.kind != engine::RenderItem::Kind::Mesh || item.color.a < 0.99f) continue;
        if (item.shape == engine::PrimitiveShape::Plane || item.shape == engine::PrimitiveShape::Quad) continue;
        // The lengths of the transformed unit axes: the solid's size along its own axes, whatever
        // its rotation.
        const engine::Vector3 size(item.model.MultiplyVector(engine::Vector3(1, 0, 0)).magnitude(),
                                   item.model.MultiplyVector(engine::Vector3(0, 1, 0)).magnitude(),
                                   item.model.MultiplyVector(engine::Vector3(0, 0, 1)).magnitude());
        // The bottom is taken as the centre less half the height: a box 1 high centred at 0.5
        // rests at 0 and casts a shadow, while one centred at 0.4 reaches -0.1 and is skipped.
        const engine::Vector3 at = item.model.GetPosition();
        // Walls, floors and the hall's fittings cast none; neither does what lies below the floor.
        if (std::max({size.x, size.y, size.z}) > 2.5f || at.y - size.y * 0.5f < -0.05f) continue;
        // Only near the player, where they help judge depth.
        if ((at - eye).sqrMagnitude() > kShadowReach * kShadowReach) continue;
        // flatten goes on the left because it works on world positions, after the item's own
        // matrix.
        g.Set(vp, flatten * item.model, engine::Color(0, 0, 0, 0.3f), engine::Color::black(), 0);
        // A named model has the Custom shape, so its shadow is that of the unit cube under the
        // item's matrix.
        g.DrawMesh(g.MeshFor(item.shape));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    // Back to GL's default test, which Draw does not set itself.
    glDepthFunc(GL_LESS);
}

}  // namespace play
