/*
 * Draws geometry through OpenGL ES 3, in a window's context or in one of its own without a
 * surface. Textures, geometries and shaders carry their GL objects in `deviceCopy`, made when
 * first needed; those of textures and geometries are brought up to date by `Sync` just before use.
 * A draw finds or builds the program for its shader, pass and keywords, sets the render state,
 * fills in the uniforms, syncs the geometry and draws into the bound framebuffer. One `State`
 * holds the viewport and what is known of the bound target. A context must be current first, which
 * `Ensure` and `BindTarget` see to.
 */
#include "engine/render/Device.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/render/Lightmapping.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderSource.h"

namespace Engine::Device {
namespace {

// The attributes' places, the same in every program.
enum Attribute : GLuint { Position, VertexColor, Uv, Uv2, Normal };

/// A GL object name with the call that deletes it.
template <void (*Delete)(GLuint)>
class GlName {
public:
    // Zero stands for no name, as GL gives no object the name 0. Declaring the moves takes copying
    // away, so two owners never delete the same name.
    GlName() = default;
    explicit GlName(GLuint name) : m_name(name) {}
    GlName(GlName&& other) noexcept : m_name(std::exchange(other.m_name, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        // Without this test, moving an object onto itself would delete the very name it is meant
        // to keep.
        if (this != &other) {
            Reset();
            m_name = std::exchange(other.m_name, 0);
        }
        return *this;
    }
    ~GlName() { Reset(); }

    GLuint get() const { return m_name; }
    explicit operator bool() const { return m_name != 0; }

private:
    void Reset() {
        // The member is zeroed before the call, so a second Reset finds nothing to delete.
        if (m_name) Delete(std::exchange(m_name, 0));
    }
    GLuint m_name = 0;
};

// GL deletes most kinds by count and array, while `GlName` wants a function of one name. These
// wrappers give all kinds the same shape. Each needs the context that made the name to be current.
void DeleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void DeleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }
void DeleteRenderbuffer(GLuint name) { glDeleteRenderbuffers(1, &name); }
void DeleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void DeleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void DeleteProgram(GLuint name) { glDeleteProgram(name); }
void DeleteShader(GLuint name) { glDeleteShader(name); }

using TextureName = GlName<&DeleteTexture>;
using FramebufferName = GlName<&DeleteFramebuffer>;
using RenderbufferName = GlName<&DeleteRenderbuffer>;
using BufferName = GlName<&DeleteBuffer>;
using VertexArrayName = GlName<&DeleteVertexArray>;
using ProgramName = GlName<&DeleteProgram>;
using ShaderName = GlName<&DeleteShader>;

// Fits the glGen functions, which write names into an array: here an array of one.
template <class Make>
GLuint Generate(Make make) {
    GLuint name = 0;
    make(1, &name);
    return name;
}

// --- the context -----------------------------------------------------------------------------------------------

/// A context of its own, with no window and no surface: all drawing goes into framebuffers.
class OffscreenContext {
public:
    OffscreenContext() {
        // The surfaceless platform comes from an extension, so its entry point is looked up at run
        // time. When the lookup or the platform fails, the default display is tried instead.
        const auto platformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        m_display = platformDisplay ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                    : EGL_NO_DISPLAY;
        if (m_display == EGL_NO_DISPLAY) m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
            throw Error("no graphics device: EGL error 0x{:x}", eglGetError());
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        // No config is given because no surface will ever have to match the context; framebuffer
        // objects bring their own formats.
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (m_context == EGL_NO_CONTEXT || !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
            // The error is read before eglTerminate, since every EGL call replaces the last error.
            // The display is closed by hand here because a constructor that throws never gets its
            // destructor run.
            const EGLint error = eglGetError();
            eglTerminate(m_display);
            throw Error("no OpenGL ES 3 context: EGL error 0x{:x}", error);
        }
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext() {
        // A context that is still current is only marked for deletion, so it is released first,
        // then destroyed, and the display goes last.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        eglTerminate(m_display);
    }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
};

// What all functions here share. `offscreen` stays null when the window's context was announced
// before the first `Ensure`; `ready` tells that `Prepare` has run.
struct State {
    std::unique_ptr<OffscreenContext> offscreen;
    bool window = false;
    bool ready = false;
    int drawCalls = 0;
    /// Drawing outside a clip rectangle is cut to it.
    Rect viewport;
    /// Whether the bound target keeps floats.
    bool boundHalfFloat = false;
    /// The geometry of a quad over the whole viewport, for copies.
    std::unique_ptr<Geometry> quad;
};

State& state() {
    // It outlives every texture and mesh, whose copies on the device are deleted while it stands.
    static Immortal<State> state;
    return *state;
}

// Sets what holds for the whole life of a context and is not touched by draws, so each context
// needs it once. Clockwise triangles count as front faces, which back face culling and the index
// order in `FullQuad` both rely on.
void Prepare() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
    state().ready = true;
}

// --- textures and targets --------------------------------------------------------------------------------------

struct TextureCopy final : DeviceCopy {
    // The size is that of the storage on the device. `Sync` compares it with the texture's to see
    // whether the storage still fits.
    TextureName texture;
    int width = 0;
    int height = 0;
    // The texture's version at the last upload; a different one means that pixels may have changed
    // since.
    uint32_t version = 0;
    // The sampling last sent to GL, kept so that the parameters are set again only after a change.
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    // Only for a texture that is drawn into.
    FramebufferName framebuffer;
    // Stays empty for a target with no depth bits.
    RenderbufferName depthStencil;
};

// Works on the texture bound to the active unit, so the caller binds it first. A new texture
// cannot do without this: GL's default minifying filter expects mipmaps, and with only level 0 the
// texture would count as incomplete.
void ApplySampling(TextureCopy& copy, const Texture& texture) {
    const GLint filter = texture.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    copy.filter = texture.filter;
    copy.wrap = texture.wrap;
}

void UploadRegion(const Texture& texture, const Texture::Region& region) {
    const Picture& picture = texture.picture();
    // Lets GL pick the region out of the full picture without a copy. In a picture 256 wide, a
    // region at x 10, y 20 is read from pixel 20 * 256 + 10 = 5130 on, and each next row starts
    // 256 pixels later.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, region.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, region.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.pixels.data());
    // These settings belong to the context, not the texture. Left as they are, they would make the
    // next full upload read from the wrong places.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// A plain texture fails the cast and so counts as not half float.
bool IsHalfFloat(const Texture& texture) {
    const auto* target = dynamic_cast<const RenderTexture*>(&texture);
    return target && target->format() == RenderTextureFormat::ARGBHalf;
}

/// A new copy of the texture on the device, with all of its pixels.
TextureCopy& MakeCopy(const Texture& texture) {
    auto made = std::make_unique<TextureCopy>();
    TextureCopy& copy = *made;
    copy.texture = TextureName(Generate(glGenTextures));
    copy.width = texture.width();
    copy.height = texture.height();
    // Storing the new copy destroys the one before it, with its texture, framebuffer and depth
    // buffer. The reference `copy` stays good, as only the ownership moves.
    texture.deviceCopy = std::move(made);
    glBindTexture(GL_TEXTURE_2D, copy.texture.get());
    if (IsHalfFloat(texture)) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, copy.width, copy.height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    } else {
        // A texture whose pixels cannot be read gets storage with undefined contents, to be filled
        // by drawing.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, copy.width, copy.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.isReadable() ? texture.picture().pixels.data() : nullptr);
    }
    // Everything has just been sent, so the changes gathered so far are dropped; otherwise the
    // next change of version would send them again.
    texture.TakeChangedRegion();
    copy.version = texture.version();
    ApplySampling(copy, texture);
    return copy;
}

/// Brings the device's copy up to date: all of it for a new texture or size, else only what has changed.
TextureCopy& Sync(const Texture& texture) {
    auto* copy = dynamic_cast<TextureCopy*>(texture.deviceCopy.get());
    // The cast also gives null when there is no copy yet. A change of size needs new storage,
    // because glTexSubImage2D can only write inside the old one.
    if (!copy || copy->width != texture.width() || copy->height != texture.height()) return MakeCopy(texture);
    // Bound even when nothing has changed: `BindSampler` counts on the texture being bound to the
    // active unit afterwards.
    glBindTexture(GL_TEXTURE_2D, copy->texture.get());
    if (copy->version != texture.version()) {
        // The region is taken even if the texture is not readable, so that it does not pile up.
        const Texture::Region changed = texture.TakeChangedRegion();
        if (texture.isReadable() && !changed.empty()) UploadRegion(texture, changed);
        copy->version = texture.version();
    }
    if (copy->filter != texture.filter || copy->wrap != texture.wrap) ApplySampling(*copy, texture);
    return *copy;
}

// Adds a framebuffer to the texture's copy the first time it is drawn into. After a resize `Sync`
// returns a fresh copy without one, so the framebuffer and depth buffer are made again at the new
// size. The framebuffer is left bound only when it was made here, so callers bind it themselves.
TextureCopy& SyncTarget(RenderTexture& target) {
    TextureCopy& copy = Sync(target);
    if (copy.framebuffer) return copy;
    copy.framebuffer = FramebufferName(Generate(glGenFramebuffers));
    glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.texture.get(), 0);
    // Any number of bits other than zero gives 24 bits of depth and 8 of stencil: a target that
    // asks for 16 gets them too. The buffer takes the size of the texture.
    if (target.depthBufferBits() != 0) {
        copy.depthStencil = RenderbufferName(Generate(glGenRenderbuffers));
        glBindRenderbuffer(GL_RENDERBUFFER, copy.depthStencil.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, copy.width, copy.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  copy.depthStencil.get());
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw Error("the render texture \"{}\" cannot be drawn into", target.name());
    }
    return copy;
}

// --- geometry --------------------------------------------------------------------------------------------------

struct GeometryCopy final : DeviceCopy {
    // The names are made as the copy is constructed, so a context must be current by then. The
    // vertex array remembers the attributes and the index buffer; normals have a buffer of their
    // own because they are optional.
    VertexArrayName vertexArray{Generate(glGenVertexArrays)};
    BufferName vertices{Generate(glGenBuffers)};
    BufferName normals{Generate(glGenBuffers)};
    BufferName indices{Generate(glGenBuffers)};
};

// glVertexAttribPointer stores the buffer bound at that moment into the bound vertex array, so
// both must be bound before this is called.
void DescribeVertices() {
    const auto attribute = [](Attribute place, GLint size, GLenum type, bool normalized, size_t offset) {
        glEnableVertexAttribArray(place);
        glVertexAttribPointer(place, size, type, normalized ? GL_TRUE : GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(Position, 3, GL_FLOAT, false, offsetof(Vertex, position));
    // Normalized, so that the shader sees a byte of 255 as 1.0 and one of 51 as 0.2.
    attribute(VertexColor, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attribute(Uv, 2, GL_FLOAT, false, offsetof(Vertex, uv));
    attribute(Uv2, 2, GL_FLOAT, false, offsetof(Vertex, uv2));
}

/// A new vertex array for the geometry, whose vertices and indices are all still to be sent.
GeometryCopy& MakeCopy(const Geometry& geometry) {
    auto made = std::make_unique<GeometryCopy>();
    GeometryCopy& copy = *made;
    geometry.deviceCopy = std::move(made);
    glBindVertexArray(copy.vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, copy.vertices.get());
    DescribeVertices();
    // The index buffer's binding is part of the vertex array. This is why `Sync` can later send
    // indices without binding the buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indices.get());
    // The new buffers are empty, whatever the flags said before.
    geometry.verticesChanged = geometry.indicesChanged = true;
    return copy;
}

/// The normals go along only when there is one for each vertex.
void SendVertices(const Geometry& geometry, const GeometryCopy& copy) {
    glBindBuffer(GL_ARRAY_BUFFER, copy.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(Vertex)),
                 geometry.vertices.data(), GL_DYNAMIC_DRAW);
    // Normals are sent only along with vertices, so a change to normals alone shows once
    // `verticesChanged` is set.
    if (geometry.normals.size() == geometry.vertices.size() && !geometry.normals.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, copy.normals.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.normals.size() * sizeof(Vector3)),
                     geometry.normals.data(), GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(Normal);
        glVertexAttribPointer(Normal, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    } else {
        // Any other number of normals switches the attribute off, and the shader then reads one
        // constant value for it. Left on, it would read normals of an earlier upload, perhaps past
        // the buffer's end.
        glDisableVertexAttribArray(Normal);
    }
}

/// Binds the geometry's vertex array, sending what has changed since it was last drawn.
void Sync(const Geometry& geometry) {
    auto* copy = dynamic_cast<GeometryCopy*>(geometry.deviceCopy.get());
    if (!copy) copy = &MakeCopy(geometry);
    glBindVertexArray(copy->vertexArray.get());
    // The flag is cleared as it is read, so geometry that does not change is uploaded once and
    // then only bound.
    if (std::exchange(geometry.verticesChanged, false)) SendVertices(geometry, *copy);
    if (std::exchange(geometry.indicesChanged, false)) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
                     geometry.indices.data(), GL_DYNAMIC_DRAW);
    }
}

// --- programs --------------------------------------------------------------------------------------------------

struct Uniform {
    // The name without a trailing "[0]", as materials and globals know it.
    ShaderProperty property;
    GLenum type = 0;
    GLint location = -1;
    GLint size = 1;
};

// An empty `name` marks a program that could not be built.
struct Program {
    ProgramName name;
    std::vector<Uniform> uniforms;
    /// Why it failed to build; a program that failed is not tried again.
    std::string failure;
};

/// The programs of one shader, by pass and keywords.
struct ShaderCopy final : DeviceCopy {
    // The key compares keywords in order, so the same words in another order would be another
    // program. A map never moves its entries, so pointers to programs stay good while others are
    // added.
    std::map<std::pair<int, std::vector<std::string>>, Program> programs;
    std::optional<ShaderSource> source;
    std::string sourceFailure;
};

// Returns a compiled stage or throws with GL's log. The name is owned from the start, so the
// shader object is deleted on the throw as well.
ShaderName Compile(GLenum stage, const std::string& text) {
    ShaderName shader(glCreateShader(stage));
    const char* source = text.c_str();
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint compiled = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    std::string log(4096, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader.get(), static_cast<GLsizei>(log.size()), &length, log.data());
    // Cuts the buffer down to what GL wrote; a log longer than the buffer loses its end.
    log.resize(length);
    throw Error("the {} stage does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", Trim(log));
}

std::vector<Uniform> ActiveUniforms(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<Uniform> uniforms;
    for (GLint index = 0; index < count; ++index) {
        char buffer[256];
        GLsizei length = 0;
        Uniform uniform{""};
        glGetActiveUniform(program, index, sizeof buffer, &length, &uniform.size, &uniform.type, buffer);
        std::string_view name(buffer, length);
        // GL reports an array by its first element: "_Weights[0]" with a size of 8 is kept as
        // "_Weights", size 8.
        if (name.ends_with("[0]")) name.remove_suffix(3);
        uniform.property = ShaderProperty(name);
        uniform.location = glGetUniformLocation(program, buffer);
        // Uniforms without a location, such as members of uniform blocks, cannot be set by
        // glUniform calls and are left out.
        if (uniform.location >= 0) uniforms.push_back(uniform);
    }
    return uniforms;
}

// Both stages are compiled before a program object exists, so a compile error leaves nothing half
// made. The shader objects are released on return; GL keeps them for as long as they are attached
// to the program.
Program Link(const ShaderSource::Pass& pass, const std::vector<std::string>& keywords) {
    const ShaderName vertex = Compile(GL_VERTEX_SHADER, pass.Stage(ShaderSource::Stage::Vertex, keywords));
    const ShaderName fragment = Compile(GL_FRAGMENT_SHADER, pass.Stage(ShaderSource::Stage::Fragment, keywords));
    Program program{ProgramName(glCreateProgram())};
    const GLuint name = program.name.get();
    glAttachShader(name, vertex.get());
    glAttachShader(name, fragment.get());
    // Must come before linking, as bindings only take effect there. With the same places in every
    // program, one vertex array works with any of them.
    for (const auto& [place, attribute] : ShaderSource::Attributes) glBindAttribLocation(name, place, attribute);
    glLinkProgram(name);
    GLint linked = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::string log(4096, '\0');
        GLsizei length = 0;
        glGetProgramInfoLog(name, static_cast<GLsizei>(log.size()), &length, log.data());
        log.resize(length);
        throw Error("the stages do not link: {}", Trim(log));
    }
    program.uniforms = ActiveUniforms(name);
    return program;
}

const Shader& BuiltInShader() {
    static Immortal<Ref<Shader>> shader;
    if (!*shader) {
        *shader = New<Shader>(std::string(ShaderSource::BuiltIn));
        (*shader)->SetName("Built-in");
    }
    return **shader;
}

/// The shader's device copy, which reads its source once; a source that cannot be read is said once.
ShaderCopy& ParsedCopy(const Shader& source) {
    // The source is not looked at again once a copy exists, even one whose source could not be
    // read.
    if (auto* copy = dynamic_cast<ShaderCopy*>(source.deviceCopy.get())) return *copy;
    auto made = std::make_unique<ShaderCopy>();
    ShaderCopy& copy = *made;
    // Stored before parsing, so that a failure is remembered too and the next draw does not parse
    // again.
    source.deviceCopy = std::move(made);
    try {
        copy.source = ShaderSource::Parse(source.source());
    } catch (const std::exception& error) {
        copy.sourceFailure = error.what();
        Log::Error("The shader \"{}\" cannot be read: {}", source.name(), copy.sourceFailure);
    }
    return copy;
}

/// Links one pass with the keywords; a failure is kept with the program, so that it is said once.
void LinkPass(Program& program, const Shader& source, const ShaderCopy& copy, int pass,
              const std::vector<std::string>& keywords) {
    try {
        // Thrown inside the try, so a wrong pass number is logged and remembered just like a
        // compile error.
        if (pass < 0 || pass >= static_cast<int>(copy.source->passes.size())) throw Error("it has no pass {}", pass);
        program = Link(copy.source->passes[pass], keywords);
    } catch (const std::exception& error) {
        program.failure = error.what();
        Log::Error("The shader \"{}\" cannot be used: {}", source.name(), program.failure);
    }
}

/// The program for the pass and keywords, or null when it cannot be built; that is logged once.
const Program* ProgramFor(const Shader* shader, int pass, const std::vector<std::string>& keywords) {
    const Shader& source = shader ? *shader : BuiltInShader();
    ShaderCopy& copy = ParsedCopy(source);
    if (!copy.source) return nullptr;
    // The entry is added before linking. A failed one stays in the map with no name, so later
    // draws find it and return null without another attempt.
    auto [found, added] = copy.programs.try_emplace({pass, keywords});
    Program& program = found->second;
    if (added) LinkPass(program, source, copy, pass, keywords);
    return program.name ? &program : nullptr;
}

// --- render state ----------------------------------------------------------------------------------------------

GLenum StencilFunction(StencilTest test) {
    switch (test) {
        case StencilTest::Never: return GL_NEVER;
        case StencilTest::Equal: return GL_EQUAL;
        case StencilTest::NotEqual: return GL_NOTEQUAL;
        case StencilTest::Less: return GL_LESS;
        case StencilTest::LessOrEqual: return GL_LEQUAL;
        case StencilTest::Greater: return GL_GREATER;
        case StencilTest::GreaterOrEqual: return GL_GEQUAL;
        case StencilTest::Always: break;
    }
    return GL_ALWAYS;
}

GLenum StencilAction(StencilOperation operation) {
    switch (operation) {
        case StencilOperation::Zero: return GL_ZERO;
        // Replace writes the reference value; Increment and Decrement stop at 255 and 0 instead of
        // wrapping round.
        case StencilOperation::Replace: return GL_REPLACE;
        case StencilOperation::Increment: return GL_INCR;
        case StencilOperation::Decrement: return GL_DECR;
        case StencilOperation::Invert: return GL_INVERT;
        case StencilOperation::Keep: break;
    }
    return GL_KEEP;
}

// The source is the new pixel, the destination what is already in the target.
void ApplyBlend(BlendMode blend) {
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (blend) {
        case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        // Additive and Multiply leave the target's alpha as it was, through the factors zero and
        // one.
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
        // Alpha has factors of its own so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 +
        // 0.5 * (1 - 0.5) = 0.75. With the colour's factors it would come to 0.5.
        default: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

// Rounds outwards, so pixels that are partly covered are kept: from 10.4 to 15.6 becomes x 10 and
// width 16 - 10 = 6. The size is held at zero or more because glScissor refuses a negative one.
void Scissor(const Rect& pixels) {
    const auto x = static_cast<GLint>(std::floor(pixels.x)), y = static_cast<GLint>(std::floor(pixels.y));
    glScissor(x, y, std::max(0, static_cast<GLint>(std::ceil(pixels.xMax())) - x),
              std::max(0, static_cast<GLint>(std::ceil(pixels.yMax())) - y));
}

// Sets every piece of state anew, so a draw does not depend on what the one before it left behind.
void ApplyState(const RenderState& render, bool overlay, const std::optional<Rect>& scissor) {
    ApplyBlend(render.blend);
    const bool depth = render.depthTest && !overlay;
    if (depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Only opaque things write depth, so that what is seen through the others stays behind them.
    glDepthMask(depth && render.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
    if (render.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    const uint8_t mask = render.colorMask;
    // Bits 0 to 3 are red, green, blue and alpha: 7 writes the colour and keeps the alpha, 0
    // writes no colour at all, though the stencil can still change.
    glColorMask(mask & 1, mask >> 1 & 1, mask >> 2 & 1, mask >> 3 & 1);
    const StencilState& stencil = render.stencil;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(StencilFunction(stencil.test), stencil.reference, stencil.readMask);
    // The stencil changes only where both the stencil and the depth test pass.
    glStencilOp(GL_KEEP, GL_KEEP, StencilAction(stencil.operation));
    glStencilMask(stencil.writeMask);
    // A call without its own rectangle goes back to the viewport, or the last call's clip would
    // still hold.
    Scissor(scissor.value_or(state().viewport));
}

// --- uniforms --------------------------------------------------------------------------------------------------

const ShaderValue* ValueOf(const Material& material, ShaderProperty property) {
    const ShaderValue* value = material.Find(property);
    return value ? value : ShaderValues::global().Find(property);
}

void BindSampler(const Uniform& uniform, Texture* texture, int& unit) {
    // The unit is chosen before `Sync`, which binds to whichever unit is active. Uploads made
    // there also land on this unit and disturb no sampler set earlier. No texture at all means
    // white.
    glActiveTexture(GL_TEXTURE0 + unit);
    Sync(texture ? *texture : Texture::white());
    glUniform1i(uniform.location, unit++);
}

/// The properties that a draw call fills in itself, or whose default is not zero.
struct CallProperties {
    ShaderProperty objectToClip = "_ObjectToClip";
    ShaderProperty objectToWorld = "_ObjectToWorld";
    ShaderProperty mainTexture = "_MainTex";
    ShaderProperty tint = "_Color";
};

const CallProperties& Called() {
    static const CallProperties properties;
    return properties;
}

/// The call's own texture is the main one, then its material's; any other sampler takes what the value names.
Texture* SamplerTexture(const Uniform& uniform, const DrawCall& call, const ShaderValue* value) {
    // A value that is not a texture counts as null here, and so ends up white.
    Texture* texture =
        value ? std::get_if<Ref<Texture>>(value) ? std::get<Ref<Texture>>(*value).Get() : nullptr : nullptr;
    if (uniform.property != Called().mainTexture) return texture;
    return call.texture ? call.texture : call.material.texture ? call.material.texture.Get() : texture;
}

void SetNumbers(const Uniform& uniform, const std::vector<float>& numbers) {
    // Bounded by both sides: 12 numbers for an array of 8 send 8, and a shorter list is never read
    // past its end.
    const auto count = std::min<GLint>(uniform.size, static_cast<GLint>(numbers.size()));
    if (uniform.type == GL_FLOAT && count > 0) glUniform1fv(uniform.location, count, numbers.data());
}

// The uniform's own type decides how much of the vector is used, since GL refuses a call of the
// wrong type.
void SetVector(const Uniform& uniform, const Vector4& vector) {
    switch (uniform.type) {
        case GL_FLOAT: glUniform1f(uniform.location, vector.x); break;
        case GL_FLOAT_VEC2: glUniform2f(uniform.location, vector.x, vector.y); break;
        case GL_FLOAT_VEC3: glUniform3f(uniform.location, vector.x, vector.y, vector.z); break;
        case GL_FLOAT_VEC4: glUniform4fv(uniform.location, 1, glm::value_ptr(vector)); break;
        case GL_INT:
        // The fraction is cut off: 2.7 becomes 2, and 0.5 becomes 0, which is false.
        case GL_BOOL: glUniform1i(uniform.location, static_cast<GLint>(vector.x)); break;
        default: break;
    }
}

/// What a material or the globals leave unset is zero, and a tint white.
void SetValue(const Uniform& uniform, const DrawCall& call, const ShaderValue* value, int& unit) {
    if (uniform.type == GL_SAMPLER_2D) {
        BindSampler(uniform, SamplerTexture(uniform, call, value), unit);
    } else if (const auto* numbers = value ? std::get_if<std::vector<float>>(value) : nullptr) {
        SetNumbers(uniform, *numbers);
    } else {
        // Unset uniforms are written too, because a program keeps its values from one draw to the
        // next and would show those of another material.
        SetVector(uniform, value ? ToVector(*value) : uniform.property == Called().tint ? Vector4(1) : Vector4(0));
    }
}

/// The call's matrices, then the baked lighting of its object, then its material's values, then the globals.
void SetUniform(const Uniform& uniform, const DrawCall& call, int& unit) {
    if (uniform.property == Called().objectToClip) {
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, glm::value_ptr(call.objectToClip));
    } else if (uniform.property == Called().objectToWorld) {
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, glm::value_ptr(call.objectToWorld));
    } else {
        // Kept in a local so that the pointer passed on below stays valid. Column 3 of the matrix
        // is the object's position in the world.
        const std::optional<ShaderValue> lighting = BakedLighting::ValueFor(
            uniform.property, call.lightmapIndex, call.lightmapScaleOffset, Vector3(call.objectToWorld[3]));
        SetValue(uniform, call, lighting ? &*lighting : ValueOf(call.material, uniform.property), unit);
    }
}

void SetUniforms(const Program& program, const DrawCall& call) {
    // Units are handed out afresh for each draw, in the order of the program's samplers.
    int unit = 0;
    for (const Uniform& uniform : program.uniforms) SetUniform(uniform, call, unit);
}

// One quad serves all copies and fills, so the reference must be drawn before the next call
// changes its UVs. The corners are already in clip space and go well with the draw call's default
// `objectToClip`, the identity.
const Geometry& FullQuad(const Rect& uv) {
    std::unique_ptr<Geometry>& quad = state().quad;
    if (!quad) {
        quad = std::make_unique<Geometry>();
        quad->vertices.resize(4);
        // Bottom left, top left, top right, then top right, bottom right, bottom left: both
        // triangles run clockwise and so face the front.
        quad->indices = {0, 1, 2, 2, 3, 0};
    }
    const Vertex corners[] = {{{-1, -1, 0}, {}, {uv.x, uv.y}},
                              {{-1, 1, 0}, {}, {uv.x, uv.yMax()}},
                              {{1, 1, 0}, {}, {uv.xMax(), uv.yMax()}},
                              {{1, -1, 0}, {}, {uv.xMax(), uv.y}}};
    for (int corner = 0; corner < 4; ++corner) {
        Vertex vertex = corners[corner];
        vertex.color = {255, 255, 255, 255};
        // Only a real difference marks the vertices as changed, so repeated copies with the same
        // UVs upload nothing.
        if (quad->vertices[corner] != vertex) {
            quad->vertices[corner] = vertex;
            quad->verticesChanged = true;
        }
    }
    return *quad;
}

}  // namespace

void Ensure() {
    State& current = state();
    // The own context is made only if no window has announced one.
    if (!current.window && !current.offscreen) current.offscreen = std::make_unique<OffscreenContext>();
    if (!current.ready) Prepare();
}

void UseWindowContext() {
    state().window = true;
    // Runs even if an offscreen context was prepared before, since these settings belong to each
    // context separately.
    Prepare();
}

void BindTarget(RenderTexture& target) {
    Ensure();
    // Bound explicitly, as `SyncTarget` binds nothing when the framebuffer already exists.
    glBindFramebuffer(GL_FRAMEBUFFER, SyncTarget(target).framebuffer.get());
    // Remembered for `ReadPixels`, which is not told which target it reads.
    state().boundHalfFloat = IsHalfFloat(target);
    SetViewport({0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())});
}

void SetViewport(const Rect& pixels) {
    glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
               static_cast<GLsizei>(pixels.height));
    // The viewport only maps coordinates; it does not hold back glClear. The scissor box does,
    // which is why the test is switched on here.
    glEnable(GL_SCISSOR_TEST);
    state().viewport = pixels;
    Scissor(pixels);
}

void Clear(std::optional<Color> color) {
    GLbitfield buffers = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (color) {
        // glClear obeys the write masks, and the last draw may have narrowed them: a transparent
        // one turns depth writing off. All masks are therefore opened before clearing.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color->r, color->g, color->b, color->a);
        buffers |= GL_COLOR_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearDepthf(1);
    glClearStencil(0);
    glClear(buffers);
}

void Draw(const DrawCall& call) {
    if (call.indexCount == 0) return;
    // A shader that cannot be built skips the draw before any state is touched, and the call is
    // not counted.
    const Program* program = ProgramFor(call.material.shader.Get(), call.pass, call.material.keywords());
    if (!program) return;
    ApplyState(call.material, call.overlay, call.scissor);
    // Comes before the uniforms, because glUniform calls act on the program in use.
    glUseProgram(program->name.get());
    SetUniforms(*program, call);
    Sync(call.geometry);
    // The start is given in bytes into the bound index buffer: first index 6 begins at byte 24.
    glDrawElements(call.lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(call.firstIndex * sizeof(uint32_t)));
    ++state().drawCalls;
    // Unbound so that a later binding of an index buffer cannot slip into this geometry's vertex
    // array.
    glBindVertexArray(0);
}

void Blit(Texture& source, const Rect& sourceUV, const Material* material, int pass) {
    static Immortal<Ref<Material>> copying;
    if (!*copying) {
        *copying = New<Material>();
        (*copying)->blend = BlendMode::Opaque;
        (*copying)->depthTest = false;
    }
    // Without a material the shared opaque one is used, whose null shader leads to the built-in
    // one. The pass number belongs to the caller's material, so the plain copy uses pass 0.
    const Material& used = material ? *material : **copying;
    const Geometry& quad = FullQuad(sourceUV);
    Draw({.geometry = quad,
          .indexCount = 6,
          .material = used,
          .texture = &source,
          .overlay = true,
          .pass = material ? pass : 0});
}

void FillViewport(const Material& material, const Matrix4x4& clipToWorld) {
    // Gives no texture, so `_MainTex` comes from the material or the globals, or is white.
    Draw({.geometry = FullQuad({0, 0, 1, 1}),
          .indexCount = 6,
          .material = material,
          .objectToWorld = clipToWorld,
          .overlay = true});
}

Picture ReadPixels(int x, int y, int width, int height) {
    Picture picture = Picture::Filled(width, height, {});
    if (!state().boundHalfFloat) {
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
        return picture;
    }
    // A float target is read as floats, the one way that every device offers for it.
    std::vector<Color> floats(picture.pixels.size());
    glReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, floats.data());
    // Brings each float colour down to the bytes of a `Picture`, so callers get the same kind of
    // result from both kinds of target.
    std::ranges::transform(floats, picture.pixels.begin(), &Color32::From);
    return picture;
}

void PresentToWindow(RenderTexture& screen, int width, int height) {
    // Needs a current context whose framebuffer 0 is the window's. `SyncTarget` may bind a
    // framebuffer of its own, so it comes before the two bindings below.
    const TextureCopy& copy = SyncTarget(screen);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copy.framebuffer.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit is cut by the scissor, which still has the size of the last target. The next
    // `SetViewport` switches the test on again.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(0, 0, copy.width, copy.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Leaves the window's framebuffer bound, so a render texture has to be bound again before more
    // is drawn into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int drawCalls() { return state().drawCalls; }

void ResetDrawCalls() { state().drawCalls = 0; }

}  // namespace Engine::Device
