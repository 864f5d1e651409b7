// [SECTION] GPU object slots     mesh and texture copies kept in the assets' `gpu` slots
// [SECTION] Programs             compiling the shared shader texts, uniform locations
// [SECTION] Device               state, frame, world draws, dynamic draws, overlay, effects
#include "platform/render/gl_api.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/core/mesh.h"
#include "platform/render/material.h"
#include "platform/render/picture_scale.h"
#include "platform/render/render_device.h"
#include "platform/render/shaders.h"
#include "platform/render/texture.h"

namespace ws {
namespace {

// [SECTION] GPU object slots

// GL names freed by assets that outlive a frame; the device deletes them while its context is
// current. An asset may outlive the device (the asset cache is program-wide): then the bin is gone
// and the names went with the context.
struct GarbageBin {
    // The last reference to an asset may be dropped on a thread without a GL context, so the
    // destructors only note the names under this lock and emptyBin deletes them later.
    std::mutex mutex;
    std::vector<GLuint> buffers, arrays, textures;
};

// One mesh as a device uploaded it. meshOf compares `device` with its own id, so a copy from an
// earlier device is not drawn by a later one, in whose context the names may mean something else.
struct GlMesh {
    uint64_t device = 0;
    std::weak_ptr<GarbageBin> bin;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    ~GlMesh() {
        if (auto b = bin.lock()) {
            std::lock_guard lock(b->mutex);
            b->arrays.push_back(vao);
            b->buffers.push_back(vbo);
            b->buffers.push_back(ibo);
        }
    }
};

// Besides the device it keeps the revision that was uploaded, by which textureOf sees that the
// pixels have changed since.
struct GlTexture {
    uint64_t device = 0;
    std::weak_ptr<GarbageBin> bin;
    GLuint name = 0;
    uint64_t revision = 0;
    ~GlTexture() {
        if (auto b = bin.lock()) {
            std::lock_guard lock(b->mutex);
            b->textures.push_back(name);
        }
    }
};

// Ids start at 1, so the 0 of a GlMesh or GlTexture not yet filled in matches no device.
uint64_t nextDeviceId() {
    static std::atomic<uint64_t> id{0};
    return ++id;
}

// A unit vector in the signed 10-bit fields of GL_INT_2_10_10_10_REV (x lowest), w zero.
uint32_t packNormal(const vec3& v) {
    // Scaled to -511..511 and cut to ten bits: 1 gives 0x1ff, and -1 gives -511, kept as 0x201.
    // Without the cut, the sign bits of a negative value would run into the fields above. The
    // normal (0, 1, 0) packs to 0x7fc00.
    auto field = [](float c) {
        const auto q = static_cast<int32_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 511.0f));
        return static_cast<uint32_t>(q) & 0x3ffu;
    };
    return field(v.x) | field(v.y) << 10 | field(v.z) << 20;
}

// Four values from 0 to 1 as unsigned normalized integers of type T.
template <class T>
glm::vec<4, T> unorm(const vec4& v) {
    // For uint16_t the top is 65535, so 0.25 becomes 16384 (from 16383.75). The clamp keeps a
    // weight slightly outside 0..1 from wrapping round in the cast.
    constexpr float top = float(std::numeric_limits<T>::max());
    auto q = [&](float c) { return static_cast<T>(std::lround(std::clamp(c, 0.0f, 1.0f) * top)); };
    return {q(v.x), q(v.y), q(v.z), q(v.w)};
}

// [SECTION] Programs

enum Uniform {
    uViewProj,
    uModel,
    uNormalMatrix,
    uTiling,
    uBones,
    uColour,
    uEmission,
    uAlphaCutoff,
    uLightDir,
    uLightColour,
    uAmbient,
    uCameraPos,
    uFogColour,
    uFogDensity,
    uInvViewProj,
    uHorizon,
    uGround,
    uUseCube,
    uCameraRight,
    uCameraUp,
    uScreenSize,
    uAlphaOnly,
    uTexel,
    uClip,
    uFocusDistance,
    uStrength,
    uTint,
    uIntensity,
    uSheen,
    uSnow,
    uShadowMatrix,
    uShadowParams,
    uSun,
    kUniformCount
};
// In the order of the Uniform enum, since link pairs the two by index. A uniform added to one list
// needs its place in the other.
const char* const kUniformNames[kUniformCount] = {
    "uViewProj",      "uModel",        "uNormalMatrix", "uTiling",      "uBones",   "uColour",
    "uEmission",      "uAlphaCutoff",  "uLightDir",     "uLightColour", "uAmbient", "uCameraPos",
    "uFogColour",     "uFogDensity",   "uInvViewProj",  "uHorizon",     "uGround",  "uUseCube",
    "uCameraRight",   "uCameraUp",     "uScreenSize",   "uAlphaOnly",   "uTexel",   "uClip",
    "uFocusDistance", "uStrength",     "uTint",         "uIntensity",   "uSheen",   "uSnow",
    "uShadowMatrix",  "uShadowParams", "uSun"};

// A linked program and where its uniforms are. A location is -1 when the shader does not use that
// uniform, which the code that writes them tests for; a name of 0 means not built yet.
struct Program {
    GLuint name = 0;
    std::array<GLint, kUniformCount> loc{};
    uint64_t viewVersion = 0;  // the view uniforms last written
};

// The sun's shadow map stays bound here; units 0 and 1 are the materials', 2 is for uploads.
constexpr int kShadowUnit = 3;

// Desktop GL's BGRA pixel order (GL_BGRA), which the software path's window keeps. GLES 3.0 has it
// only by extension, as GL_BGRA_EXT of the same value, and never takes that path.
constexpr GLenum kBgra = 0x80E1;

// Compiles one stage or throws with the driver's log, cut to what the buffer holds. The shader is
// deleted before the throw, as nobody would have its name afterwards.
GLuint compile(GLenum stage, const std::string& text, const char* name) {
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return s;
}

Program link(const ShaderSource& src, bool gles, unsigned features) {
    GLuint vs = compile(GL_VERTEX_SHADER, shaderText(src, false, gles, features), src.name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, shaderText(src, true, gles, features), src.name);
    Program p;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glLinkProgram(p.name);
    // A shader attached to a program is only marked for deletion; GL frees it along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.name, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader ") + src.name + " does not link: " + log);
    }
    for (int u = 0; u < kUniformCount; ++u) p.loc[u] = glGetUniformLocation(p.name, kUniformNames[u]);
    // glUniform1i writes to the program in use, so this one must be current before its samplers
    // are set.
    glUseProgram(p.name);
    // Texture units are fixed by role.
    for (const char* s : {"uMainTex", "uSource"})
        if (GLint l = glGetUniformLocation(p.name, s); l >= 0) glUniform1i(l, 0);
    for (const char* s : {"uCube", "uDepth"})
        if (GLint l = glGetUniformLocation(p.name, s); l >= 0) glUniform1i(l, 1);
    // Samplers start at unit 0. Left there, the shadow map's sampler would look at the main
    // texture's unit.
    if (GLint l = glGetUniformLocation(p.name, "uShadowMap"); l >= 0) glUniform1i(l, kShadowUnit);
    return p;
}

void setColour3(GLint l, const Colour& c) {
    if (l >= 0) glUniform3f(l, c.r, c.g, c.b);
}
void setColour4(GLint l, const Colour& c) {
    if (l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
void setMat4(GLint l, const mat4& m) {
    if (l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]);
}

// A growing stream buffer for geometry made each frame.
struct DynamicBuffer {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
    // Storage is renewed only when the data outgrows it, and then at least doubled: 1200 bytes
    // into a capacity of 1000 make it 2000, and a later 1800 fits. The buffer keeps its name, so
    // the VAO's attribute pointers stay valid. For an element buffer the right VAO has to be bound
    // first, as that binding belongs to the VAO.
    void upload(GLenum target, GLuint name, size_t& capacity, const void* data, size_t bytes) {
        glBindBuffer(target, name);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

// [SECTION] Device

class GlRenderDevice final : public RenderDevice {
  public:
    GlRenderDevice(bool gles, bool soleDevice)
        : id_(nextDeviceId()), bin_(std::make_shared<GarbageBin>()), gles_(gles), soleDevice_(soleDevice) {
        // Inputs a mesh lacks read these constants.
        glVertexAttrib2f(kAttrUv, 0, 0);
        glVertexAttrib4f(kAttrColour, 1, 1, 1, 1);
        // With the weights on the next line, a skinned program drawing a mesh without bone data
        // gives all the weight to bone 0.
        glVertexAttrib4f(kAttrBones, 0, 0, 0, 0);
        glVertexAttrib4f(kAttrWeights, 1, 0, 0, 0);
        glGenVertexArrays(1, &emptyVao_);
        // bindTexture uses these two when a texture is absent or of the wrong kind, so a sampler
        // reads plain white, or black for a cube.
        white_ = makeTexture(GL_TEXTURE_2D, 255);
        black_ = makeTexture(GL_TEXTURE_CUBE_MAP, 0);
        // One texel at the far depth, against which the LEQUAL comparison passes. Bound until the
        // first shadow pass ends and again during each one, it shades nothing.
        noShadow_ = makeShadowMap(1);
        bindShadowMap(noShadow_);
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // A missing renderer string leaves the name empty, which counts as a GPU.
        const std::string name = renderer ? renderer : "";
        for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software"})
            software_ = software_ || name.find(cpu) != std::string::npos;
        // BGRA uploads are desktop GL's; GLES 3.0 has them only by extension.
        scaleOnCpu_ = software_ && !gles_;
        // beginScene holds the sample count to this, as asking a renderbuffer for more is a GL
        // error.
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        setupParticles();
        setupTrail();
        setupOverlay();
        glFrontFace(GL_CW);  // clockwise front faces, as meshes are made
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets the sky pass where the depth is still the cleared far value; plain
        // less would reject it there.
        glDepthFunc(GL_LEQUAL);
    }

    // Needs the context current. The bin is emptied first and ends with the device, so assets that
    // live on find it gone and add nothing. GL ignores names of 0, such as unbuilt programs and
    // the trail's index buffer.
    ~GlRenderDevice() override {
        emptyBin();
        for (auto& p : programs_) glDeleteProgram(p.name);
        GLuint textures[] = {white_, black_, noShadow_};
        glDeleteTextures(3, textures);
        freeShadows();
        freeScene();
        freeCpuTarget(largeTarget_);
        freeCpuTarget(layer_);
        for (DynamicBuffer* d : {&particles_, &trail_, &overlay_}) {
            glDeleteVertexArrays(1, &d->vao);
            glDeleteBuffers(1, &d->vbo);
            glDeleteBuffers(1, &d->ibo);
        }
        glDeleteVertexArrays(1, &emptyVao_);
        freeTargets();
    }

    bool drawsPixels() const override { return true; }
    bool software() const override { return software_; }

    void beginFrame(int width, int height) override {
        // The context is current here and nothing of the new frame has been drawn yet, so the
        // dropped assets' names can go.
        emptyBin();
        drawCalls_ = 0;
        triangles_ = 0;
        frameW_ = width;
        frameH_ = height;
        sceneW_ = width;
        sceneH_ = height;
        // Target and scale go back to the window's before setViewport runs, as it scales by them.
        sceneFbo_ = 0;
        sceneScale_ = 1;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        setViewport(0, 0, width, height);
        // Materials are compared by address alone, so clearing this is what lets a material edited
        // since the last frame be written again.
        lastMaterial_ = nullptr;
        lastProgram_ = -1;
    }

    // The size is rounded: 1366 x 768 at 0.7 gives 956 x 538. When neither size nor samples call
    // for a picture of its own, sceneFbo_ stays 0, and by that endScene knows there is nothing to
    // bring over.
    void beginScene(float scale, int msaa) override {
        scale = std::clamp(scale, 0.1f, 1.0f);
        msaa = std::min(msaa, maxSamples_);
        sceneW_ = std::max(1, int(frameW_ * scale + 0.5f));
        sceneH_ = std::max(1, int(frameH_ * scale + 0.5f));
        if (sceneW_ == frameW_ && sceneH_ == frameH_ && msaa <= 1) return;
        ensureScene(sceneW_, sceneH_, msaa > 1 ? msaa : 0);
        sceneFbo_ = scene_.fbo;
        // Taken from the rounded width rather than from `scale`, so that a viewport over the full
        // frame ends exactly at sceneW_.
        sceneScale_ = float(sceneW_) / float(frameW_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        // Given in the frame's pixels; setViewport turns them into the picture's, so the scale has
        // to be set first.
        setViewport(0, 0, frameW_, frameH_);
    }

    // Resolves the samples, brings the picture to the window's size by a blit or on the CPU, and
    // puts the overlay on last, at full size, so that it is never scaled with the scene.
    void endScene(const DrawList2D* overlay) override {
        // Counted from the list and not in drawOverlay, so the figure is the same whether the
        // overlay is drawn now or already lies in the kept layer.
        if (overlay) drawCalls_ += static_cast<int>(overlay->commands.size());
        if (!sceneFbo_) {
            if (overlay) drawOverlay(*overlay, 0);
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        const bool scaled = sceneW_ != frameW_ || sceneH_ != frameH_;
        // GL refuses to blit from a multisampled framebuffer between rectangles of different
        // sizes, so scaling needs this step first. At equal sizes the blit to the window resolves
        // the samples by itself.
        if (scene_.samples > 0 && scaled) {
            // Samples resolve at the picture's own size before it is scaled.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.resolveFbo);
            glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.resolveFbo);
        }
        bool overlayDrawn = false;
        if (scaled && scaleOnCpu_) {
            // Reads from the read framebuffer bound above. True means the overlay went up with the
            // picture and must not be drawn a second time.
            overlayDrawn = scaleToWindowOnCpu(overlay);
        } else {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT,
                              scaled ? GL_LINEAR : GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        sceneFbo_ = 0;
        sceneScale_ = 1;
        setViewport(0, 0, frameW_, frameH_);
        if (overlay && !overlayDrawn) drawOverlay(*overlay, 0);
    }

    // The map is kept from frame to frame and remade only when the resolution changes. Until
    // endShadows, inShadows_ makes drawMesh choose the shadow programs, and the raised
    // viewVersion_ makes them take the light's matrix.
    void beginShadows(const mat4& lightViewProj, int resolution) override {
        resolution = std::clamp(resolution, 16, 8192);
        if (resolution != shadowSize_) {
            freeShadows();
            shadowSize_ = resolution;
            shadowMap_ = makeShadowMap(resolution);
            glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
            // The framebuffer has a depth attachment only, so it must not name a colour buffer for
            // drawing or reading.
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                throw std::runtime_error("the shadow map cannot be made");
        }
        bindShadowMap(noShadow_);  // never sampled while it is drawn into
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        setDepthWrite(true);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Moves the stored depth a little away from the light, more on steep faces, so that a
        // surface does not shade itself through rounding.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        shadowViewProj_ = lightViewProj;
        inShadows_ = true;
        ++viewVersion_;
        lastMaterial_ = nullptr;
    }

    // Goes back to the cameras' target and viewport and binds the finished map for lookups.
    // Without a beginShadows before it, it does nothing.
    void endShadows() override {
        if (!inShadows_) return;
        inShadows_ = false;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(vp_[0], vp_[1], vp_[2], vp_[3]);
        bindShadowMap(shadowMap_);
        ++viewVersion_;
        lastMaterial_ = nullptr;
    }

    // Edges are rounded, not widths, so neighbouring viewports still meet: at scale 0.5, columns
    // 0..101 become 0..51 and 101..200 become 51..100.
    void setViewport(int x, int y, int w, int h) override {
        if (sceneFbo_ && sceneScale_ != 1.0f) {
            auto at = [&](int v) { return int(std::lround(v * sceneScale_)); };
            vp_ = {at(x), at(y), std::max(1, at(x + w) - at(x)), std::max(1, at(y + h) - at(y))};
        } else {
            vp_ = {x, y, w, h};
        }
        // During effects the draws go to an offscreen picture with its origin at 0, 0, so vp_ is
        // only noted here and endEffects applies it.
        if (!inEffects_) glViewport(vp_[0], vp_[1], vp_[2], vp_[3]);
    }

    void clear(const Colour* colour, bool depth) override {
        GLbitfield bits = 0;
        if (colour) {
            glClearColor(colour->r, colour->g, colour->b, colour->a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            // glClear leaves the depth as it is while depth writes are off, as a transparent draw
            // may have left them.
            setDepthWrite(true);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (!bits) return;
        // The clear covers the camera's viewport only, as the scissor says.
        glEnable(GL_SCISSOR_TEST);
        // The effects' picture is as large as the viewport but starts at 0, 0.
        if (inEffects_)
            glScissor(0, 0, vp_[2], vp_[3]);
        else
            glScissor(vp_[0], vp_[1], vp_[2], vp_[3]);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    void setView(const ViewParams& v) override {
        view_ = v;
        viewProj_ = v.projection * v.view;
        // Nothing is sent to GL yet: each program writes the new view's uniforms when `use` next
        // picks it and finds its version behind.
        ++viewVersion_;
        lastMaterial_ = nullptr;
    }

    // The material's shader, its cutoff, the bones and the pass choose the program; then come the
    // material's uniforms, the state, the matrices and the triangles. meshOf uploads the mesh on
    // its first draw.
    void drawMesh(const MeshDraw& d) override {
        if (!d.mesh || !d.material || d.mesh->triangleCount() == 0) return;
        const Material& m = *d.material;
        ShaderProgram which = ShaderProgram::Lit;
        unsigned features = 0;
        switch (m.shader) {
            case ShaderKind::Lit: {
                const bool cutout = m.alphaCutoff > 0.0f;
                if (inShadows_)
                    which = d.bones ? ShaderProgram::ShadowSkinned
                                    : (cutout ? ShaderProgram::ShadowCutout : ShaderProgram::Shadow);
                else
                    which = d.bones ? ShaderProgram::LitSkinned
                                    : (cutout ? ShaderProgram::LitCutout : ShaderProgram::Lit);
                // Only the lit programs have variants; the others use the first of their
                // kLitVariants slots.
                if (!inShadows_) features = litFeatures(m);
                break;
            }
            case ShaderKind::Unlit:
                which = ShaderProgram::Unlit;
                break;
            case ShaderKind::Lens:
                which = ShaderProgram::Lens;
                break;
            case ShaderKind::Sky:
                return;  // a sky material on a mesh draws nothing
        }
        if (inShadows_ && m.shader != ShaderKind::Lit) return;
        Program& p = use(which, features);
        // The same index that `use` works out. Uniforms belong to a program, so the same material
        // under another variant has to be written again.
        const int programIndex = int(which) * int(kLitVariants) + int(features);
        if (lastMaterial_ != &m || lastProgram_ != programIndex) {
            setColour4(p.loc[uColour], m.colour);
            setColour3(p.loc[uEmission], m.emission);
            if (p.loc[uAlphaCutoff] >= 0) glUniform1f(p.loc[uAlphaCutoff], m.alphaCutoff);
            if (p.loc[uSheen] >= 0) glUniform1f(p.loc[uSheen], m.sheen);
            if (p.loc[uSnow] >= 0)
                glUniform4f(p.loc[uSnow], m.snowColour.r, m.snowColour.g, m.snowColour.b, m.snowCover);
            if (p.loc[uTiling] >= 0)
                glUniform4f(p.loc[uTiling], m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
            bindTexture(0, m.mainTexture.get(), GL_TEXTURE_2D);
            bindTexture(1, m.texture("_Cube"), GL_TEXTURE_CUBE_MAP);
            lastMaterial_ = &m;
            lastProgram_ = programIndex;
        }
        // Only depth matters in the shadow pass, so there even a transparent material writes it as
        // a solid one would. Otherwise transparent surfaces leave depth alone, so as not to hide
        // what is drawn behind them later.
        setBlend(inShadows_ ? BlendMode::Opaque : m.blend);
        setDepthWrite(inShadows_ || !m.transparent());
        setCull(!inShadows_);  // cards and open shells cast from both sides
        if (d.bones) {
            // The bone matrices already lead to world space; the model matrix on top would move
            // the mesh twice.
            const mat4 identity(1.0f);
            setMat4(p.loc[uModel], identity);
            if (p.loc[uNormalMatrix] >= 0) {
                const glm::mat3 n(1.0f);
                glUniformMatrix3fv(p.loc[uNormalMatrix], 1, GL_FALSE, &n[0][0]);
            }
            // `rows` has room for kMaxBones, so further bones are left out.
            const int count = std::min(d.boneCount, kMaxBones);
            float rows[kMaxBones * 12];
            // The upper three rows of each matrix, twelve floats instead of sixteen, as the fourth
            // is 0, 0, 0, 1 for a bone. glm indexes the column first, so the x translation
            // d.bones[b][3][0] lands in rows[b * 12 + 3].
            for (int b = 0; b < count; ++b)
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c) rows[b * 12 + r * 4 + c] = d.bones[b][c][r];
            if (p.loc[uBones] >= 0) glUniformMatrix3x4fv(p.loc[uBones], count, GL_FALSE, rows);
        } else {
            setMat4(p.loc[uModel], d.model);
            if (p.loc[uNormalMatrix] >= 0) {
                // The inverse transpose keeps normals at right angles to the surface under uneven
                // scale: stretched by 2 along x, the normal (1, 1, 0) turns into (0.5, 1, 0) and
                // not (2, 1, 0).
                const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
                glUniformMatrix3fv(p.loc[uNormalMatrix], 1, GL_FALSE, &n[0][0]);
            }
        }
        const GlMesh& g = meshOf(*d.mesh);
        // Cut to whole triangles and to what the mesh has: 100 asked for gives 99 indices, 33
        // triangles.
        const GLsizei count =
            d.indexCount >= 0 ? std::min<GLsizei>(g.indexCount, GLsizei(d.indexCount / 3 * 3)) : g.indexCount;
        if (count <= 0) return;
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, count, g.indexType, nullptr);
        ++drawCalls_;
        triangles_ += count / 3;
    }

    // Draws three vertices without inputs, for which core GL still wants a VAO bound, hence the
    // empty one. Depth is tested but not written, so the sky covers neither what came before nor
    // what follows.
    void drawSky(const Material& sky) override {
        Program& p = use(ShaderProgram::Sky);
        setMat4(p.loc[uInvViewProj], glm::inverse(viewProj_));
        setColour4(p.loc[uColour], sky.colour);
        setColour4(p.loc[uHorizon], sky.horizonColour);
        setColour4(p.loc[uGround], sky.groundColour);
        const Texture* cube = sky.texture("_Cube");
        glUniform1f(p.loc[uUseCube], cube ? 1.0f : 0.0f);
        if (p.loc[uSun] >= 0) glUniform4f(p.loc[uSun], view_.sun ? 1.0f : 0.0f, 0.99985f, 0, 0);
        bindTexture(1, cube, GL_TEXTURE_CUBE_MAP);
        // Unit 1 now holds the sky's cube, so the next mesh has to bind its own textures again.
        lastMaterial_ = nullptr;
        setBlend(BlendMode::Opaque);
        setDepthWrite(false);
        setCull(false);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls_;
    }

    void drawParticles(const std::vector<ParticleVertex>& quads, const Texture* texture,
                       bool additive) override {
        if (quads.size() < 4) return;
        Program& p = use(ShaderProgram::Particles);
        if (p.loc[uCameraRight] >= 0) glUniform3fv(p.loc[uCameraRight], 1, &view_.cameraRight.x);
        if (p.loc[uCameraUp] >= 0) glUniform3fv(p.loc[uCameraUp], 1, &view_.cameraUp.x);
        bindTexture(0, texture, GL_TEXTURE_2D);
        lastMaterial_ = nullptr;
        setBlend(additive ? BlendMode::Additive : BlendMode::Alpha);
        setDepthWrite(false);
        setCull(false);
        // Whole quads only; up to three vertices left over are not drawn.
        const size_t count = quads.size() / 4;
        glBindVertexArray(particles_.vao);
        particles_.upload(GL_ARRAY_BUFFER, particles_.vbo, particles_.vboBytes, quads.data(),
                          count * 4 * sizeof(ParticleVertex));
        // The index pattern does not depend on the particles, so it is rebuilt only when more
        // quads come than it covers, and then at least doubled. Quad 1 has the vertices 4 to 7 and
        // the indices 4, 5, 6, 4, 6, 7. They go into the element buffer of the VAO bound above.
        if (count > particleQuads_) {
            particleQuads_ = std::max(count, particleQuads_ * 2);
            std::vector<uint32_t> idx;
            idx.reserve(particleQuads_ * 6);
            for (uint32_t q = 0; q < particleQuads_; ++q)
                idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                         GL_STATIC_DRAW);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }

    void drawTrail(const std::vector<TrailVertex>& strip, bool additive) override {
        // Two points with two vertices each are the shortest ribbon.
        if (strip.size() < 4) return;
        use(ShaderProgram::Trail);
        lastMaterial_ = nullptr;
        setBlend(additive ? BlendMode::Additive : BlendMode::Alpha);
        setDepthWrite(false);
        setCull(false);
        glBindVertexArray(trail_.vao);
        trail_.upload(GL_ARRAY_BUFFER, trail_.vbo, trail_.vboBytes, strip.data(),
                      strip.size() * sizeof(TrailVertex));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
        ++drawCalls_;
    }

    // The overlay's triangles onto `target`, a framebuffer of the frame's size; only within `bound`
    // (GL pixels: x, y from the bottom, width, height) when given.
    void drawOverlay(const DrawList2D& list, GLuint target, const glm::ivec4* bound = nullptr) {
        if (list.commands.empty()) return;
        Program& p = use(ShaderProgram::Ui);
        lastMaterial_ = nullptr;
        // The overlay is laid out in the window's pixels, not in those of the scaled scene
        // picture.
        glUniform2f(p.loc[uScreenSize], float(frameW_), float(frameH_));
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, frameW_, frameH_);
        setBlend(BlendMode::Alpha);
        setDepthWrite(false);
        setCull(false);
        // Commands cover one another in the order of the list, so depth must not decide.
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(overlay_.vao);
        overlay_.upload(GL_ARRAY_BUFFER, overlay_.vbo, overlay_.vboBytes, list.vertices.data(),
                        list.vertices.size() * sizeof(Vertex2D));
        overlay_.upload(GL_ELEMENT_ARRAY_BUFFER, overlay_.ibo, overlay_.iboBytes, list.indices.data(),
                        list.indices.size() * sizeof(uint32_t));
        for (const DrawCommand2D& c : list.commands) {
            if (c.indexCount == 0) continue;
            if (c.clipW > 0 || bound) {
                // Clips count y from the top, GL from the bottom: in a frame 720 high, a clip at y
                // = 10 with height 30 starts at GL row 680. A clipW of 0 means no clip, so the
                // whole frame is then cut to `bound`.
                glm::ivec4 r = c.clipW > 0
                                   ? glm::ivec4(c.clipX, frameH_ - c.clipY - c.clipH, c.clipW, c.clipH)
                                   : glm::ivec4(0, 0, frameW_, frameH_);
                if (bound) {
                    const int x0 = std::max(r.x, bound->x), y0 = std::max(r.y, bound->y);
                    const int x1 = std::min(r.x + r.z, bound->x + bound->z),
                              y1 = std::min(r.y + r.w, bound->y + bound->w);
                    // Nothing of the command is inside the bound, and glScissor would reject a
                    // negative size.
                    if (x1 <= x0 || y1 <= y0) continue;
                    r = {x0, y0, x1 - x0, y1 - y0};
                }
                glEnable(GL_SCISSOR_TEST);
                glScissor(r.x, r.y, r.z, r.w);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            bindTexture(0, c.texture, GL_TEXTURE_2D);
            glUniform1f(p.loc[uAlphaOnly], c.alphaOnlyTexture ? 1.0f : 0.0f);
            // With an element buffer bound, the pointer argument is an offset into it in bytes.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
        }
        // Left on, the scissor would also cut later clears and blits.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glViewport(vp_[0], vp_[1], vp_[2], vp_[3]);
    }

    // The first target takes the camera's draws, with the viewport's corner at 0, 0. Only colour
    // is copied for keepContents; the depth starts cleared either way, so earlier cameras'
    // surfaces hide nothing here.
    void beginEffects(bool keepContents) override {
        ensureTargets(vp_[2], vp_[3]);
        glBindFramebuffer(GL_FRAMEBUFFER, target_[0].fbo);
        if (keepContents) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBlitFramebuffer(vp_[0], vp_[1], vp_[0] + vp_[2], vp_[1] + vp_[3], 0, 0, vp_[2], vp_[3],
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, target_[0].fbo);
        }
        inEffects_ = true;
        glViewport(0, 0, vp_[2], vp_[3]);
        setDepthWrite(true);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // The passes go back and forth between the two targets, and the last writes to the scene: with
    // three of them, 0 to 1, 1 to 0, then 0 to the scene. A single pass goes straight from target
    // 0 to the scene.
    void endEffects(const std::vector<EffectPass>& passes) override {
        if (!inEffects_) return;
        inEffects_ = false;
        setBlend(BlendMode::Opaque);
        setDepthWrite(false);
        setCull(false);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(emptyVao_);
        lastMaterial_ = nullptr;
        int source = 0;
        for (size_t i = 0; i < passes.size(); ++i) {
            const EffectPass& e = passes[i];
            const bool last = i + 1 == passes.size();
            if (last) {
                glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
                glViewport(vp_[0], vp_[1], vp_[2], vp_[3]);
            } else {
                glBindFramebuffer(GL_FRAMEBUFFER, target_[1 - source].fbo);
                glViewport(0, 0, vp_[2], vp_[3]);
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, target_[source].colour);
            glActiveTexture(GL_TEXTURE1);
            // Only target 0 has a depth texture, that of the camera's draws. Depth writes are off
            // during the passes, so each one finds it unchanged.
            glBindTexture(GL_TEXTURE_2D, target_[0].depth);
            if (e.kind == EffectPass::Kind::Tint) {
                Program& p = use(ShaderProgram::EffectTint);
                setColour4(p.loc[uTint], e.colour);
                glUniform1f(p.loc[uIntensity], e.intensity);
            } else {
                Program& p = use(ShaderProgram::EffectFocusBlur);
                glUniform2f(p.loc[uTexel], 1.0f / vp_[2], 1.0f / vp_[3]);
                glUniform2f(p.loc[uClip], view_.nearClip, view_.farClip);
                glUniform1f(p.loc[uFocusDistance], e.focusDistance);
                glUniform1f(p.loc[uStrength], e.strength);
            }
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++drawCalls_;
            source = 1 - source;
        }
        boundTextures_ = {};  // the passes bound textures behind the cache's back
        glEnable(GL_DEPTH_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(vp_[0], vp_[1], vp_[2], vp_[3]);
    }

    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        rgba.resize(size_t(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // GL gives the bottom row first: turned over in place, a row at a time.
        const size_t stride = size_t(width) * 4;
        // Stops at the middle: of five rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(rgba.begin() + ptrdiff_t(size_t(y) * stride),
                             rgba.begin() + ptrdiff_t(size_t(y + 1) * stride),
                             rgba.begin() + ptrdiff_t(size_t(height - 1 - y) * stride));
        return glGetError() == GL_NO_ERROR;
    }

  private:
    struct Target {
        GLuint fbo = 0, colour = 0, depth = 0;
    };

    // The lit features of a material's draw in the current view.
    unsigned litFeatures(const Material& m) const {
        unsigned f = 0;
        // A view that asks for shadows before a map has been made gets the variant without them.
        if (view_.shadows && shadowMap_) f |= view_.softShadows ? kLitShadows | kLitSoftShadows : kLitShadows;
        if (m.sheen > 0.0f) f |= kLitSheen;
        if (m.snowCover > 0.0f) f |= kLitSnow;
        if (view_.vertexLighting) f |= kLitVertexLight;
        return f;
    }

    // Returns the program variant ready for drawing: built if need be, current, and with the
    // view's uniforms up to date. Each program remembers the version it was last given, so the
    // uniforms are written once a view and not once a draw.
    Program& use(ShaderProgram which, unsigned features = 0) {
        Program& p = programs_[size_t(which) * kLitVariants + features];
        // Each program is built when first drawn with: a software renderer spends tens of
        // milliseconds a program, and most frames need a few of them.
        if (!p.name) {
            p = link(shaderSource(which), gles_, features);
            currentProgram_ = p.name;  // link leaves it in use
        }
        if (currentProgram_ != p.name) {
            glUseProgram(p.name);
            currentProgram_ = p.name;
        }
        if (p.viewVersion != viewVersion_) {
            p.viewVersion = viewVersion_;
            // beginShadows and endShadows both raise the version, so a program used in the pass
            // and outside it gets the right matrix each time.
            setMat4(p.loc[uViewProj], inShadows_ ? shadowViewProj_ : viewProj_);
            setMat4(p.loc[uShadowMatrix], view_.shadowMatrix);
            if (p.loc[uShadowParams] >= 0)
                glUniform2f(p.loc[uShadowParams], view_.shadowTexel, view_.shadowNormalOffset);
            if (p.loc[uCameraPos] >= 0) glUniform3fv(p.loc[uCameraPos], 1, &view_.cameraPosition.x);
            if (p.loc[uLightDir] >= 0) glUniform3fv(p.loc[uLightDir], 1, &view_.lightDirection.x);
            setColour3(p.loc[uLightColour], view_.lightColour);
            setColour3(p.loc[uAmbient], view_.ambient);
            setColour3(p.loc[uFogColour], view_.fogColour);
            if (p.loc[uFogDensity] >= 0) glUniform1f(p.loc[uFogDensity], view_.fogDensity);
        }
        return p;
    }

    void setBlend(BlendMode b) {
        if (b == blend_) return;
        blend_ = b;
        if (b == BlendMode::Opaque) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that a clear target ends up premultiplied, as layOver
        // needs: white at 0.5 over clear leaves colour 0.5 and alpha 0.5. Additive draws leave the
        // target's alpha as it was.
        if (b == BlendMode::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    // Like setBlend and setCull, skips calls that would change nothing. These states must
    // therefore be changed through the setters only, or the remembered value no longer matches
    // GL's.
    void setDepthWrite(bool on) {
        if (on == depthWrite_) return;
        depthWrite_ = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void setCull(bool on) {
        if (on == cull_) return;
        cull_ = on;
        if (on)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }

    GLuint makeTexture(GLenum target, uint8_t value) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(target, t);
        const uint8_t px[4] = {value, value, value, 255};
        if (target == GL_TEXTURE_2D)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        else
            for (int f = 0; f < 6; ++f)
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, px);
        // GL's default shrinking filter wants mipmaps; without this, a texture with a single level
        // would be incomplete.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return t;
    }

    // A depth texture read through comparisons, filtered so each lookup blends four of them. 16 bits
    // resolve the map's few hundred metres of depth to millimetres, far finer than the receivers'
    // offset of one and a half texels.
    GLuint makeShadowMap(int size) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glActiveTexture(GL_TEXTURE0 + 2);
        glBindTexture(GL_TEXTURE_2D, t);
        // All bits set is a depth of 1. Only the one-texel map is given a value; a larger one is
        // cleared by beginShadows before anything is drawn into it.
        const GLuint far = 0xffffffffu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, size == 1 ? &far : nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With this mode a lookup gives how much of the comparison passes instead of the stored
        // depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        return t;
    }
    void bindShadowMap(GLuint t) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, t);
    }
    void freeShadows() {
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowMap_) glDeleteTextures(1, &shadowMap_);
        shadowFbo_ = shadowMap_ = 0;
        // beginShadows asks for at least 16 texels, so a size of 0 makes it build a new map.
        shadowSize_ = 0;
    }

    // A window-sized BGRA picture for the CPU's side of the software path, and its framebuffer.
    struct CpuTarget {
        GLuint texture = 0, fbo = 0;
        int width = 0, height = 0;
    };
    // Making a target leaves its framebuffer bound for reading, so callers bind what they mean to
    // read from afterwards. A new picture's contents are undefined until it is filled.
    void ensureCpuTarget(CpuTarget& t) {
        if (t.fbo && t.width == frameW_ && t.height == frameH_) return;
        freeCpuTarget(t);
        t.width = frameW_;
        t.height = frameH_;
        glGenTextures(1, &t.texture);
        glActiveTexture(GL_TEXTURE0 + 2);  // the upload unit, outside the bound-texture cache
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    }
    static void freeCpuTarget(CpuTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.texture) glDeleteTextures(1, &t.texture);
        t = {};
    }

    // The bound read framebuffer's scene picture, enlarged on the CPU (see picture_scale.h) and sent
    // up with its rows top first. That is the order the window keeps them in, so the blit that
    // turns it over onto the window is a plain copy. The HUD's overlay is drawn into a layer and
    // laid over the enlarged picture on the CPU, instead of being shaded again over the window
    // (llvmpipe takes about 3.5 ms for it): in full once, then only where it changed (a clock's
    // digits, a filling bar). An overlay made of other commands than the last frame's is drawn over
    // the window as usual. The picture goes up a band of rows at a time, each band's share of the
    // layer read back beside it, so no window-sized copy is held on the CPU. Returns whether the
    // overlay is in the picture.
    bool scaleToWindowOnCpu(const DrawList2D* overlay) {
        small_.resize(size_t(sceneW_) * sceneH_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Read before anything else, as drawing the layer below binds another framebuffer, for
        // reading too.
        glReadPixels(0, 0, sceneW_, sceneH_, GL_RGBA, GL_UNSIGNED_BYTE, small_.data());
        bool laid = false;
        if (overlay && !overlay->commands.empty()) {
            const glm::ivec4 whole(0, 0, frameW_, frameH_);
            glm::ivec4 dirty = whole;
            // A new overlay counts as Whole and is drawn over the window. If the next frame's is
            // made of the same commands, the full layer is drawn, as layerCurrent_ is still false;
            // from then on only the changes are. An overlay that is made differently each frame
            // thus never costs a layer.
            const OverlayChange change = overlayChange(*overlay, dirty);
            if (change != OverlayChange::Whole) {
                if (!layerCurrent_)
                    drawLayer(*overlay, whole);
                else if (change == OverlayChange::Region)
                    drawLayer(*overlay, dirty);
                laid = true;
            }
        }
        // Has to turn false when the layer was not used: the next comparison is with this frame's
        // overlay, whose changes the layer would lack.
        layerCurrent_ = laid;
        keepOverlay(overlay);
        // Comes before the layer is bound for reading, since it may bind a framebuffer of its own.
        ensureCpuTarget(largeTarget_);
        const size_t bandBytes = size_t(frameW_) * kBandRows * 4;
        band_.resize(bandBytes);
        if (laid) {
            layerBand_.resize(bandBytes);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, layer_.fbo);
        }
        glActiveTexture(GL_TEXTURE0 + 2);
        glBindTexture(GL_TEXTURE_2D, largeTarget_.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A window 720 rows high takes eleven bands of 64 and a last one of 16.
        for (int top = 0; top < frameH_; top += kBandRows) {
            const int rows = std::min(kBandRows, frameH_ - top);
            scalePicture(small_.data(), sceneW_, sceneH_, band_.data(), frameW_, frameH_, top, rows);
            if (laid) {  // the layer's rows come bottom first, as GL keeps them
                // For the top band of 720 rows this starts at GL row 656, and for the last, 16
                // rows high, at row 0.
                glReadPixels(0, frameH_ - top - rows, frameW_, rows, kBgra, GL_UNSIGNED_BYTE,
                             layerBand_.data());
                layOver(band_.data(), layerBand_.data(), frameW_, rows);
            }
            // The window's top row goes into texture row 0, so to GL the picture stands on its
            // head until the blit below.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, frameW_, rows, kBgra, GL_UNSIGNED_BYTE, band_.data());
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, largeTarget_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The source's y runs from frameH_ down to 0, which mirrors the rows.
        glBlitFramebuffer(0, frameH_, frameW_, 0, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return laid;
    }
    // The overlay alone over a clear layer, which blending leaves alpha-premultiplied: within `rect`
    // (GL pixels: x, y from the bottom, width, height); the rest stays as it was.
    void drawLayer(const DrawList2D& overlay, const glm::ivec4& rect) {
        ensureCpuTarget(layer_);
        glBindFramebuffer(GL_FRAMEBUFFER, layer_.fbo);
        glViewport(0, 0, frameW_, frameH_);
        // The clear has to stop at `rect`, as drawOverlay does: pixels outside keep their old
        // contents, and drawing over uncleared ones would blend them twice.
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        drawOverlay(overlay, layer_.fbo, &rect);
    }
    // How `overlay` differs from the last frame's: not at all; only in where some commands' triangles
    // are or in their textures' pixels, all within `dirty` (GL pixels, as drawLayer takes them); or
    // in what it is made of (other commands, another window size).
    enum class OverlayChange { None, Region, Whole };
    OverlayChange overlayChange(const DrawList2D& overlay, glm::ivec4& dirty) const {
        const DrawList2D& last = lastOverlay_;
        if (lastW_ != frameW_ || lastH_ != frameH_ || last.commands.size() != overlay.commands.size() ||
            last.vertices.size() != overlay.vertices.size() || last.indices != overlay.indices)
            return OverlayChange::Whole;
        // An empty box, its low corner above its high one. If no command changes it stays that
        // way, and the test after the loop returns None.
        vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (size_t i = 0; i < overlay.commands.size(); ++i) {
            // The kept command's texture pointer is compared but never followed, as that texture
            // may no longer exist. That is why the revisions are kept in a list of their own.
            const DrawCommand2D &a = last.commands[i], &b = overlay.commands[i];
            if (a.texture != b.texture || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount ||
                a.alphaOnlyTexture != b.alphaOnlyTexture || a.clipX != b.clipX || a.clipY != b.clipY ||
                a.clipW != b.clipW || a.clipH != b.clipH)
                return OverlayChange::Whole;
            const uint32_t end = b.firstIndex + b.indexCount;
            bool changed = lastRevisions_[i] != (b.texture ? b.texture->revision : 0);
            for (uint32_t k = b.firstIndex; !changed && k < end; ++k) {
                const uint32_t v = overlay.indices[k];
                // Compares all of a vertex's bytes, so a new colour or texture coordinate counts
                // as much as a new position.
                changed = std::memcmp(&last.vertices[v], &overlay.vertices[v], sizeof(Vertex2D)) != 0;
            }
            if (!changed) continue;
            // Where the command's triangles were and are now.
            for (uint32_t k = b.firstIndex; k < end; ++k) {
                const uint32_t v = overlay.indices[k];
                lo = glm::min(lo, glm::min(last.vertices[v].position, overlay.vertices[v].position));
                hi = glm::max(hi, glm::max(last.vertices[v].position, overlay.vertices[v].position));
            }
        }
        if (lo.x > hi.x) return OverlayChange::None;
        // A pixel more on each side for the triangles' edges.
        const int x0 = std::clamp(int(std::floor(lo.x)) - 1, 0, frameW_);
        const int x1 = std::clamp(int(std::ceil(hi.x)) + 1, 0, frameW_);
        const int top = std::clamp(int(std::floor(lo.y)) - 1, 0, frameH_);
        const int bottom = std::clamp(int(std::ceil(hi.y)) + 1, 0, frameH_);
        // What changed lies outside the window.
        if (x1 <= x0 || bottom <= top) return OverlayChange::None;
        // In 1280 x 720, vertices from (100.5, 20) to (140, 40) give columns 99 to 141 and rows 19
        // to 41 from the top, so `dirty` becomes {99, 679, 42, 22}.
        dirty = {x0, frameH_ - bottom, x1 - x0, bottom - top};
        return OverlayChange::Region;
    }
    // Called after the comparison, as it overwrites what that compares with. After a null overlay
    // the list is empty, so the next one with commands counts as Whole.
    void keepOverlay(const DrawList2D* overlay) {
        lastW_ = frameW_;
        lastH_ = frameH_;
        lastOverlay_.clear();
        lastRevisions_.clear();
        if (!overlay) return;
        lastOverlay_.vertices = overlay->vertices;
        lastOverlay_.indices = overlay->indices;
        lastOverlay_.commands = overlay->commands;
        for (const DrawCommand2D& c : overlay->commands)
            lastRevisions_.push_back(c.texture ? c.texture->revision : 0);
    }

    // The cameras' picture when they do not draw straight to the window. It is only blitted or
    // read back, never sampled, so renderbuffers do; the resolve pair exists only when there are
    // samples.
    struct SceneTarget {
        GLuint fbo = 0, colour = 0, depth = 0, resolveFbo = 0, resolveColour = 0;
        int width = 0, height = 0, samples = 0;
    };
    // Kept while size and samples stay the same, so a scale that changes each frame makes new
    // buffers each time. It leaves a framebuffer of its own bound when it makes them; beginScene
    // binds the right one afterwards.
    void ensureScene(int w, int h, int samples) {
        if (scene_.fbo && scene_.width == w && scene_.height == h && scene_.samples == samples) return;
        freeScene();
        scene_.width = w;
        scene_.height = h;
        scene_.samples = samples;
        auto buffer = [&](GLenum format) {
            GLuint rb = 0;
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            if (samples > 0)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
            return rb;
        };
        glGenFramebuffers(1, &scene_.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        scene_.colour = buffer(GL_RGBA8);
        scene_.depth = buffer(GL_DEPTH_COMPONENT24);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_.colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the scene picture cannot be made");
        if (samples > 0) {
            glGenFramebuffers(1, &scene_.resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, scene_.resolveFbo);
            glGenRenderbuffers(1, &scene_.resolveColour);
            glBindRenderbuffer(GL_RENDERBUFFER, scene_.resolveColour);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      scene_.resolveColour);
        }
    }
    void freeScene() {
        if (scene_.fbo) glDeleteFramebuffers(1, &scene_.fbo);
        if (scene_.resolveFbo) glDeleteFramebuffers(1, &scene_.resolveFbo);
        GLuint rbs[] = {scene_.colour, scene_.depth, scene_.resolveColour};
        for (GLuint rb : rbs)
            if (rb) glDeleteRenderbuffers(1, &rb);
        scene_ = {};
    }

    // One remembered name a unit is enough because unit 0 is only given 2D textures here and unit
    // 1 only cubes.
    void bindTexture(int unit, const Texture* t, GLenum target) {
        GLuint name = target == GL_TEXTURE_2D ? white_ : black_;
        // Runs before the test below, so a changed texture is uploaded even while its name is
        // already bound.
        if (t && (t->kind == Texture::Kind::Cube) == (target == GL_TEXTURE_CUBE_MAP)) name = textureOf(*t);
        if (boundTextures_[unit] == name) return;
        boundTextures_[unit] = name;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(target, name);
    }

    // A current copy is returned at once. An outdated one of this device is filled again under the
    // same name, so its bindings stay right. Otherwise a new one is made, and once nothing else
    // holds the old copy, its destructor passes the name to its own device's bin.
    GLuint textureOf(const Texture& t) {
        auto* g = static_cast<GlTexture*>(t.gpu.get());
        if (g && g->device == id_ && g->revision == t.revision) return g->name;
        if (!g || g->device != id_) {
            auto fresh = std::make_shared<GlTexture>();
            fresh->device = id_;
            fresh->bin = bin_;
            glGenTextures(1, &fresh->name);
            t.gpu = fresh;
            g = fresh.get();
        }
        g->revision = t.revision;
        const GLenum target = t.kind == Texture::Kind::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glActiveTexture(GL_TEXTURE0 + 2);  // a spare unit, so the bound-texture cache stays right
        glBindTexture(target, g->name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Bytes of one cube face: with 4 x 4 pixels, the six faces start at 0, 64, 128 and so on.
        const size_t face = size_t(t.width) * t.height * 4;
        const std::vector<uint8_t>& pixels = t.pixels();
        if (t.format == Texture::Format::WhiteAlpha) {
            // One byte a pixel becomes four: white, with that byte as the alpha.
            std::vector<uint8_t> px(pixels.size() * 4, 255);
            for (size_t i = 0; i < pixels.size(); ++i) px[i * 4 + 3] = pixels[i];
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         px.data());
        } else if (target == GL_TEXTURE_2D) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        } else {
            for (int f = 0; f < 6; ++f)
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, pixels.data() + face * f);
        }
        const bool mips = t.filter == Texture::Filter::Mipmapped;
        // GL makes the smaller levels from the one just uploaded, so this has to follow each
        // upload.
        if (mips) glGenerateMipmap(target);
        const GLint mag = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
        // Mipmaps serve shrinking only; GL takes no mipmap filter for enlarging.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : mag);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
        const GLint wrap =
            (t.wrap == Texture::Wrap::Repeat && target == GL_TEXTURE_2D) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
        if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        // Comes last, as `pixels` may refer to this very memory.
        if (soleDevice_ && t.drawOnly) t.rgba = {};
        return g->name;
    }

    // Meshes go to the GPU in compact streams: positions and texture coordinates as floats, normals
    // in 10 bits a component, colours and bone numbers in bytes, bone weights in 16 bits, and
    // 16-bit indices where the vertices allow. What the shaders read differs from the floats by
    // less than one step of the 8-bit picture.
    const GlMesh& meshOf(const Mesh& mesh) {
        auto* g = static_cast<GlMesh*>(mesh.gpu.get());
        // No revision is checked for meshes: once uploaded, a mesh is drawn as it was then for as
        // long as this copy stays in its slot.
        if (g && g->device == id_) return *g;
        const MeshData& d = mesh.data;
        auto fresh = std::make_shared<GlMesh>();
        fresh->device = id_;
        fresh->bin = bin_;
        const size_t n = d.positions.size();
        std::vector<vec3> computed;
        const std::vector<vec3>* normals = &d.normals;
        // Worked out on a copy, which leaves the mesh's own data as it is.
        if (d.normals.size() != n) {
            MeshData copy;
            copy.positions = d.positions;
            copy.indices = d.indices;
            copy.computeNormals();
            computed = std::move(copy.normals);
            normals = &computed;
        }
        // A stream counts only with one entry for each vertex. Otherwise it is left out, and the
        // shader reads the constant set in the constructor.
        const bool uvs = d.uvs.size() == n, colours = d.colours.size() == n;
        const bool bones = d.boneIndices.size() == n, weights = d.boneWeights.size() == n;
        // Has to equal what the streams below write, or the last one would not fit. With texture
        // coordinates alone, a vertex takes 12 + 4 + 8 = 24 bytes.
        const size_t total = n * (sizeof(vec3) + 4 + (uvs ? sizeof(vec2) : 0) + (colours ? 4 : 0) +
                                  (bones ? 4 : 0) + (weights ? 8 : 0));
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
        size_t at = 0;
        // The streams follow one another in the buffer instead of being interleaved: with 100
        // vertices and texture coordinates, positions start at 0, normals at 1200 and coordinates
        // at 1600. A stride of 0 tells GL that the entries touch.
        auto stream = [&](int slot, int size, GLenum type, bool normalized, const void* data, size_t bytes) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, size, type, normalized ? GL_TRUE : GL_FALSE, 0,
                                  reinterpret_cast<const void*>(at));
            at += bytes;
        };
        // The element type is whatever `pack` returns: one 32-bit word for a normal, four 16-bit
        // numbers for the weights.
        auto packed = [&](int slot, int size, GLenum type, bool normalized, auto pack) {
            using Packed = decltype(pack(size_t(0)));
            std::vector<Packed> out(n);
            for (size_t i = 0; i < n; ++i) out[i] = pack(i);
            stream(slot, size, type, normalized, out.data(), n * sizeof(Packed));
        };
        stream(kAttrPosition, 3, GL_FLOAT, false, d.positions.data(), n * sizeof(vec3));
        packed(kAttrNormal, 4, GL_INT_2_10_10_10_REV, true,
               [&](size_t i) { return packNormal((*normals)[i]); });
        if (uvs) stream(kAttrUv, 2, GL_FLOAT, false, d.uvs.data(), n * sizeof(vec2));
        if (colours)
            stream(kAttrColour, 4, GL_UNSIGNED_BYTE, true, d.colours.data(), n * sizeof(glm::u8vec4));
        // Not normalized, so bone 7 reaches the shader as 7.0 and not as 7 / 255.
        if (bones)
            stream(kAttrBones, 4, GL_UNSIGNED_BYTE, false, d.boneIndices.data(), n * sizeof(glm::u8vec4));
        if (weights)
            packed(kAttrWeights, 4, GL_UNSIGNED_SHORT, true,
                   [&](size_t i) { return unorm<uint16_t>(d.boneWeights[i]); });
        // The VAO is still bound and records this buffer, so drawMesh has to bind only the VAO.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
        // With 65536 vertices the highest index is 65535, which still fits in 16 bits.
        fresh->indexType = n <= 0x10000 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        if (fresh->indexType == GL_UNSIGNED_SHORT) {
            const std::vector<uint16_t> shorts(d.indices.begin(), d.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * 2), shorts.data(),
                         GL_STATIC_DRAW);
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4),
                         d.indices.data(), GL_STATIC_DRAW);
        }
        // Drawing takes the count from here, as the CPU copy may be freed just below.
        fresh->indexCount = static_cast<GLsizei>(d.indices.size());
        mesh.gpu = fresh;
        if (soleDevice_ && mesh.drawOnly) mesh.data = {};
        return *fresh;
    }

    // Particles have no normal, so the size travels in its slot as one float, and the corner goes
    // where texture coordinates usually do. The element buffer is tied to the VAO here and filled
    // by drawParticles.
    void setupParticles() {
        glGenVertexArrays(1, &particles_.vao);
        glGenBuffers(1, &particles_.vbo);
        glGenBuffers(1, &particles_.ibo);
        glBindVertexArray(particles_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, particles_.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particles_.ibo);
        const GLsizei stride = sizeof(ParticleVertex);
        attrib(kAttrPosition, 3, stride, offsetof(ParticleVertex, centre));
        attrib(kAttrNormal, 1, stride, offsetof(ParticleVertex, size));
        attrib(kAttrUv, 2, stride, offsetof(ParticleVertex, corner));
        attrib(kAttrColour, 4, stride, offsetof(ParticleVertex, colour));
    }
    // Has no index buffer, as the vertices already come in strip order.
    void setupTrail() {
        glGenVertexArrays(1, &trail_.vao);
        glGenBuffers(1, &trail_.vbo);
        glBindVertexArray(trail_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, trail_.vbo);
        const GLsizei stride = sizeof(TrailVertex);
        attrib(kAttrPosition, 3, stride, offsetof(TrailVertex, position));
        attrib(kAttrUv, 2, stride, offsetof(TrailVertex, uv));
        attrib(kAttrColour, 4, stride, offsetof(TrailVertex, colour));
    }
    void setupOverlay() {
        glGenVertexArrays(1, &overlay_.vao);
        glGenBuffers(1, &overlay_.vbo);
        glGenBuffers(1, &overlay_.ibo);
        glBindVertexArray(overlay_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, overlay_.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlay_.ibo);
        const GLsizei stride = sizeof(Vertex2D);
        attrib(kAttrPosition, 2, stride, offsetof(Vertex2D, position));
        attrib(kAttrUv, 2, stride, offsetof(Vertex2D, uv));
        attrib(kAttrColour, 4, stride, offsetof(Vertex2D, colour));
    }
    static void attrib(int slot, int size, GLsizei stride, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    }

    // The size has to match the viewport exactly, so cameras with effects and viewports of
    // different sizes make the targets anew each time they take turns.
    void ensureTargets(int w, int h) {
        if (w == targetW_ && h == targetH_ && target_[0].fbo) return;
        freeTargets();
        targetW_ = w;
        targetH_ = h;
        for (int i = 0; i < 2; ++i) {
            Target& t = target_[i];
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            t.colour = targetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
            if (i == 0) {
                t.depth = targetTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                throw std::runtime_error("the image-effect target cannot be made");
        }
        boundTextures_ = {};
    }
    GLuint targetTexture(GLint internal, GLenum format, GLenum type, int w, int h) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glActiveTexture(GL_TEXTURE0 + 2);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
        // Colour may be blended between texels, but the mean of two depths would be a distance at
        // which nothing lies.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, internal == GL_RGBA8 ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, internal == GL_RGBA8 ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }
    void freeTargets() {
        for (Target& t : target_) {
            if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
            if (t.colour) glDeleteTextures(1, &t.colour);
            if (t.depth) glDeleteTextures(1, &t.depth);
            t = {};
        }
        targetW_ = targetH_ = 0;
    }

    // Called from beginFrame and the destructor, where the context is current. The lock keeps an
    // asset that is dropped meanwhile from changing the lists.
    void emptyBin() {
        std::lock_guard lock(bin_->mutex);
        if (!bin_->buffers.empty()) glDeleteBuffers(GLsizei(bin_->buffers.size()), bin_->buffers.data());
        if (!bin_->arrays.empty()) glDeleteVertexArrays(GLsizei(bin_->arrays.size()), bin_->arrays.data());
        if (!bin_->textures.empty()) {
            glDeleteTextures(GLsizei(bin_->textures.size()), bin_->textures.data());
            // GL may give a deleted name to the next texture, which bindTexture would then wrongly
            // take for one that is still bound.
            boundTextures_ = {};
        }
        bin_->buffers.clear();
        bin_->arrays.clear();
        bin_->textures.clear();
    }

    uint64_t id_;
    // Assets hold only weak references, so the bin ends with the device.
    std::shared_ptr<GarbageBin> bin_;
    // Each program's variants at program x kLitVariants + features; most stay unbuilt.
    std::vector<Program> programs_ = std::vector<Program>(size_t(ShaderProgram::Count) * kLitVariants);
    bool gles_;
    bool soleDevice_;  // frees the CPU copy of what only it draws
    GLuint currentProgram_ = 0;
    GLuint emptyVao_ = 0, white_ = 0, black_ = 0, noShadow_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0;
    mat4 shadowViewProj_{1.0f};
    bool inShadows_ = false;
    SceneTarget scene_;
    GLuint sceneFbo_ = 0;  // where the cameras draw: the scene picture, or 0 for the default target
    float sceneScale_ = 1;
    GLint maxSamples_ = 0;
    bool software_ = false;
    bool scaleOnCpu_ = false;
    // In a window 1280 wide a band takes 327,680 bytes, against 3,686,400 for all of 720 rows.
    static constexpr int kBandRows = 64;
    std::vector<uint8_t> small_;             // the scene picture read back
    std::vector<uint8_t> band_, layerBand_;  // a band of the enlarged picture, and of the layer
    CpuTarget largeTarget_, layer_;
    bool layerCurrent_ = false;  // layer_ holds lastOverlay_
    DrawList2D lastOverlay_;
    std::vector<uint64_t> lastRevisions_;
    int lastW_ = 0, lastH_ = 0;
    DynamicBuffer particles_, trail_, overlay_;
    // How many quads the particles' index buffer covers so far.
    size_t particleQuads_ = 0;
    // What bindTexture last put on units 0 and 1. A 0 means not known and forces the next bind.
    std::array<GLuint, 2> boundTextures_{};
    ViewParams view_;
    mat4 viewProj_{1.0f};
    // Starts above the 0 of a new Program, so that its first use writes the view's uniforms.
    uint64_t viewVersion_ = 1;
    // Only compared, never followed. It is also cleared by draws that bind other textures or
    // programs.
    const Material* lastMaterial_ = nullptr;
    int lastProgram_ = -1;
    // These start as a new context does, with blending off, depth writes on and culling off;
    // otherwise the setters would skip a call that is needed.
    BlendMode blend_ = BlendMode::Opaque;
    bool depthWrite_ = true, cull_ = false;
    int frameW_ = 0, frameH_ = 0;
    // x, y, width and height in the pixels of the picture drawn to, so already scaled by
    // sceneScale_.
    std::array<int, 4> vp_{};
    bool inEffects_ = false;
    Target target_[2];
    int targetW_ = 0, targetH_ = 0;
};

}  // namespace

std::unique_ptr<RenderDevice> createGlRenderDevice(bool gles, bool soleDevice) {
    return std::make_unique<GlRenderDevice>(gles, soleDevice);
}

}  // namespace ws
