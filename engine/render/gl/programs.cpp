/*
 * Holds the GLSL sources and builds every program the renderer draws with. A few shared bodies are
 * compiled several times with different defines, so variants such as lit, plain and flag differ
 * only in the blocks they switch on. Link joins each pair and looks up its uniforms once, and the
 * draw code then reads those stored locations. Build must succeed, with a GL context current,
 * before SetParameters or ForMesh is of use.
 */
#include "engine/render/gl/programs.h"

#include <string>

#include "engine/log.h"

namespace kv {

namespace {

// Attribute locations 0 to 3 match the vertex layout GpuCache sets up. Under BILLBOARD the normal
// is not a direction: x and y are the corner's offset from the sprite's centre and z is its flash
// phase, with the flash lasting the first sixtieth of each cycle. Under LIT, fog keeps
// exp(-density × distance) of the light: density 0.01 at distance 100 keeps about 0.37 of the
// surface colour and adds 0.63 of the fog's. Under FLAG, displacement grows with u, so the edge at
// u = 0 stays still.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTextureTransform;  // scale in xy, offset in zw
uniform float uTime;
uniform vec4 uColor;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;  // colour in rgb, density in a
uniform float uTwoSided;
#ifdef FLAG
uniform vec4 _Wind;
uniform float _WindEdgeFlutter;
uniform float _WindEdgeFlutterFreqScale;
#endif
#ifdef BILLBOARD
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform float _Flash;
#endif
out vec2 vUv;
// The pixel is texture × vColor + vHaze: light, fog and colours are all
// folded in at the vertices, so a pixel costs one texture read and a
// multiply-add.
out vec4 vColor;
#ifdef LIT
out vec3 vHaze;
#endif
void main() {
  vec3 p = aPosition;
  vec3 normal = aNormal;
  float shade = 1.0;
#ifdef FLAG
  // The pole holds the u = 0 edge; the cloth moves more the further out.
  float edge = clamp(aUv.x, 0.0, 1.0);
  float phase = uTime * (4.0 + 30.0 * _WindEdgeFlutterFreqScale) - aUv.x * 7.0 + aUv.y * 1.5;
  float wave = sin(phase) * _WindEdgeFlutter * edge;
  p += aNormal * wave * 0.35;
  // A calm flag hangs; a strong wind holds it out.
  float blow = clamp(-_Wind.w, 0.0, 1.0);
  p += _Wind.xyz * (edge * edge * 0.25 * (1.0 - blow));
  // Folds facing away from the light read darker.
  shade = 1.0 - 0.6 * cos(phase) * _WindEdgeFlutter * edge;
#endif
  vec4 world = uModel * vec4(p, 1.0);
  vColor = aColor * uColor;
#ifdef BILLBOARD
  float spread = 1.0;
  if (_Flash > 0.0) {
    // A short bright flash once a cycle, each sprite at its own moment;
    // between flashes it shrinks to nothing, so it costs no pixels.
    float cycle = fract(uTime * _Flash * 0.1 + aNormal.z);
    float flash = clamp(1.0 - cycle * 60.0, 0.0, 1.0);
    vColor.a *= flash;
    spread = flash > 0.0 ? 1.0 : 0.0;
  }
  world.xyz += (uCameraRight * aNormal.x + uCameraUp * aNormal.y) * spread;
  normal = vec3(0.0, 1.0, 0.0);
#endif
#ifdef LIT
  vec3 n = normalize(uNormalMatrix * normal);
  float facing = dot(n, -uLightDirection);
  float diffuse = uTwoSided > 0.5 ? abs(facing) : max(facing, 0.0);
  vec3 light = (uAmbient + uLightColor * diffuse) * shade;
  float clear = exp(-uFog.a * distance(world.xyz, uCameraPosition));
  vColor.rgb *= light * clear;
  vHaze = uFog.rgb * (1.0 - clear);
#endif
  vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

// Haze is added after the texture multiply; folded into vColor it would be tinted by the texture.
// PLAIN leaves out the texture read, so the result is the vertex colour alone.
const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef LIT
in vec3 vHaze;
#endif
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
#ifdef PLAIN
  vec4 base = vColor;
#else
  vec4 base = texture(uTexture, vUv) * vColor;
#endif
#ifdef LIT
  base.rgb += vHaze;
#endif
  outColor = base;
}
)";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3),
// whose triangle contains the whole screen. With z equal to w the depth comes out as 1, so a depth
// test has to accept equality with a buffer cleared to 1.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;  // of the camera's rotation alone
out vec3 vDirection;
void main() {
  // One triangle that covers the screen, at the far plane. The direction
  // to the far plane is linear across the screen, so it is worked out at
  // the corners only.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = far.xyz / far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A top or ground colour with alpha 0 counts as unset and falls back to the horizon, which is what
// SetParameters sends for a missing vector. The top colour comes in by square root, half mixed at
// a height of 0.25, and the ground colour is complete at -0.25. Adding 0.12 keeps the layer's
// division finite at the horizon, and the layer reaches full strength at a height of one sixth.
const char* kSkyMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform vec4 uTextureTransform;
uniform vec4 _TopColor;
uniform vec4 _GroundColor;
uniform vec4 _GlowColor;
uniform float _Glow;
uniform float uLayer;
out vec3 vSky;
out vec2 vUv;
out float vLayer;
void main() {
  // A mesh the sky is seen through: only the pixels it covers are shaded,
  // and the gradient is worked out at its vertices (a dome is finely cut
  // in height, so the gradient shows no steps).
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 dir = normalize(world.xyz - uCameraPosition);
  vec3 horizon = uColor.rgb;
  vec3 top = _TopColor.a > 0.0 ? _TopColor.rgb : horizon;
  vec3 ground = _GroundColor.a > 0.0 ? _GroundColor.rgb : horizon;
  float up = max(dir.y, 0.0);
  vec3 c = dir.y >= 0.0 ? mix(horizon, top, sqrt(up)) : mix(horizon, ground, min(-dir.y * 4.0, 1.0));
  vSky = c + _GlowColor.rgb * (_Glow * exp(-abs(dir.y) * 9.0));
  vUv = dir.xz / (up + 0.12) * uTextureTransform.xy + uTextureTransform.zw;
  vLayer = uLayer * clamp(up * 6.0, 0.0, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// The layer is mixed over a gradient that already contains the glow, and the output alpha is fixed
// at 1.
const char* kSkyMeshFragment = R"(
in vec3 vSky;
in vec2 vUv;
in float vLayer;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
#ifdef PLAIN
  outColor = vec4(vSky, 1.0);
#else
  vec4 t = texture(uTexture, vUv);
  outColor = vec4(mix(vSky, t.rgb, t.a * vLayer), 1.0);
#endif
}
)";

// Repeats the gradient of the sky mesh for each pixel, so a change to the colours belongs in both.
// Here the glow is added on top of the layer rather than beneath it. The texture is read at level
// 0 explicitly, so the stretched coordinates near the horizon do not select a smaller mip.
const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec4 uColor;
uniform vec4 uTextureTransform;
uniform vec4 _TopColor;
uniform vec4 _GroundColor;
uniform vec4 _GlowColor;
uniform float _Glow;
uniform float uLayer;  // 1 with a texture, 0 without
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  vec3 dir = normalize(vDirection);
  vec3 horizon = uColor.rgb;
  vec3 top = _TopColor.a > 0.0 ? _TopColor.rgb : horizon;
  vec3 ground = _GroundColor.a > 0.0 ? _GroundColor.rgb : horizon;
  float up = max(dir.y, 0.0);
  vec3 c = dir.y >= 0.0 ? mix(horizon, top, sqrt(up)) : mix(horizon, ground, min(-dir.y * 4.0, 1.0));
  // A layer high overhead, seen in perspective, fading into the haze.
  vec2 layer = dir.xz / (up + 0.12);
  vec4 t = textureLod(uTexture, layer * uTextureTransform.xy + uTextureTransform.zw, 0.0);
  c = mix(c, t.rgb, t.a * uLayer * clamp(up * 6.0, 0.0, 1.0));
  c += _GlowColor.rgb * (_Glow * exp(-abs(dir.y) * 9.0));
  outColor = vec4(c, 1.0);
}
)";

// Positions are already in world space, hence no model matrix. The uv and colour sit at locations
// 1 and 2, unlike in the mesh shader, so these vertices need their own layout.
const char* kColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Pixels become clip coordinates directly: on a screen 800 wide, x = 0 gives -1, 400 gives 0 and
// 800 gives 1.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shared by the particle and UI programs. GL starts uniforms at zero, so uColor has to be set
// before drawing or everything comes out as zero.
const char* kColoredFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor * uColor; }
)";

// Returns 0 on failure, after logging the driver's message; otherwise the caller owns the shader.
GLuint Compile(GLenum kind, const std::string& defines, const char* body, Log& log, const char* what) {
  // GLSL wants the version line ahead of the code, so the bodies carry none and the defines go in
  // between.
  std::string source = "#version 330 core\n" + defines + body;
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[2048] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    log.Error(std::string("The ") + what + " shader did not compile: " + message);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Fills `program` only once linking has succeeded; on failure it is left as it was and the shaders
// and program made here are deleted.
bool Link(GlProgram& program, const char* vertex, const char* fragment, const std::string& defines,
          Log& log, const char* what) {
  GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, log, what);
  // Compiled even if the vertex shader failed, so one run logs the errors of both.
  GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, log, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // Attached shaders are only marked for deletion and go away with the program, so no path below
  // has to free them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[2048] = {};
    glGetProgramInfoLog(id, sizeof message, nullptr, message);
    log.Error(std::string("The ") + what + " shader did not link: " + message);
    glDeleteProgram(id);
    return false;
  }
  program.id = id;
  // A uniform the variant does not use gives -1, and GL ignores a set to -1, so the renderer can
  // set the same uniforms on any program.
  program.model = glGetUniformLocation(id, "uModel");
  program.viewProjection = glGetUniformLocation(id, "uViewProjection");
  program.normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
  program.textureTransform = glGetUniformLocation(id, "uTextureTransform");
  program.time = glGetUniformLocation(id, "uTime");
  program.color = glGetUniformLocation(id, "uColor");
  program.lightDirection = glGetUniformLocation(id, "uLightDirection");
  program.lightColor = glGetUniformLocation(id, "uLightColor");
  program.ambient = glGetUniformLocation(id, "uAmbient");
  program.inverseViewProjection = glGetUniformLocation(id, "uInverseViewProjection");
  program.screenSize = glGetUniformLocation(id, "uScreenSize");
  program.cameraPosition = glGetUniformLocation(id, "uCameraPosition");
  program.cameraRight = glGetUniformLocation(id, "uCameraRight");
  program.cameraUp = glGetUniformLocation(id, "uCameraUp");
  program.fog = glGetUniformLocation(id, "uFog");
  program.twoSided = glGetUniformLocation(id, "uTwoSided");
  program.layer = glGetUniformLocation(id, "uLayer");
  GLint count = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    // The underscore separates the material's parameters from the renderer's own uniforms and from
    // GL's built-in ones.
    if (name[0] != '_') continue;
    // Materials store only floats and four-part vectors, so uniforms of other types cannot be
    // filled from them.
    if (type != GL_FLOAT && type != GL_FLOAT_VEC4) continue;
    program.parameters.push_back({name, glGetUniformLocation(id, name), type});
  }
  glUseProgram(id);
  // The sampler stays on texture unit 0 for good, so drawing only has to bind a texture there.
  // Setting it requires the program to be in use.
  glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
  glUseProgram(0);
  return true;
}

}  // namespace

// The program must be in use, since these calls act on the current one. Parameters the material
// lacks are sent as zero, which also clears what the previous material left behind.
void GlProgram::SetParameters(const Material& material) const {
  for (const Parameter& p : parameters) {
    if (p.type == GL_FLOAT) {
      glUniform1f(p.location, material.GetFloat(p.name));
    } else {
      Vec4 v = material.GetVector(p.name);
      glUniform4f(p.location, v.x, v.y, v.z, v.w);
    }
  }
}

bool GlPrograms::Build(Log& log) {
  // Stops at the first program that fails, so later ones are not compiled and keep id 0. The last
  // argument is the name that appears in the log.
  return Link(lit, kMeshVertex, kMeshFragment, "#define LIT\n", log, "lit") &&
         Link(unlit, kMeshVertex, kMeshFragment, "", log, "unlit") &&
         Link(litPlain, kMeshVertex, kMeshFragment, "#define LIT\n#define PLAIN\n", log, "plain lit") &&
         Link(unlitPlain, kMeshVertex, kMeshFragment, "#define PLAIN\n", log, "plain unlit") &&
         Link(flag, kMeshVertex, kMeshFragment, "#define LIT\n#define FLAG\n", log, "flag") &&
         Link(billboard, kMeshVertex, kMeshFragment, "#define BILLBOARD\n", log, "billboard") &&
         Link(sky, kSkyVertex, kSkyFragment, "", log, "sky") &&
         Link(skyMesh, kSkyMeshVertex, kSkyMeshFragment, "", log, "sky mesh") &&
         Link(skyMeshPlain, kSkyMeshVertex, kSkyMeshFragment, "#define PLAIN\n", log, "plain sky mesh") &&
         Link(colored, kColoredVertex, kColoredFragment, "", log, "particle") &&
         Link(ui, kUiVertex, kColoredFragment, "", log, "UI");
}

void GlPrograms::Release() {
  for (GlProgram* p : {&lit, &unlit, &litPlain, &unlitPlain, &flag, &billboard, &sky, &skyMesh, &skyMeshPlain, &colored, &ui}) {
    if (p->id) glDeleteProgram(p->id);
    // Cleared so that a second Release does not delete a name GL may have given out again.
    p->id = 0;
  }
}

// Flag and billboard have no plain variant and read a texture whatever `textured` says, so an
// untextured one needs the white pixel bound. The sky here is the mesh form; the full-screen
// program is not reachable through this method.
const GlProgram& GlPrograms::ForMesh(Shader shader, bool textured) const {
  switch (shader) {
    case Shader::Lit: return textured ? lit : litPlain;
    case Shader::Unlit: return textured ? unlit : unlitPlain;
    case Shader::Flag: return flag;
    case Shader::Billboard: return billboard;
    case Shader::Sky: return textured ? skyMesh : skyMeshPlain;
  }
  // Reached only by a value outside the enum.
  return lit;
}

}  // namespace kv
