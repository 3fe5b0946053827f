#include "platform/backend/sdl/GlProgram.h"

#include <vector>

namespace sniper {

namespace {

GLuint Compile(GLenum kind, const char* source, const char* name, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  return Build(name, "", vertexSource, fragmentSource, error);
}

bool GlProgram::Build(const char* name, const std::string& defines, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  const std::string head = "#version 330 core\n" + defines;
  const std::string vsText = head + vertexSource, fsText = head + fragmentSource;
  GLuint vs = Compile(GL_VERTEX_SHADER, vsText.c_str(), name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    error = std::string(name) + " program: " + log.data();
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

namespace GlShaders {

// World geometry: meshes, particles and lines share one program source,
// compiled in variants by the features a draw needs (LIT, SHADOWS, FOG,
// CUTOFF, TEXTURE, SPECULAR, VERTEX_COLOR, FACETED, PLANAR, SPOTS and LIGHTS,
// the number of point and spot lights reaching the object), since a software
// rasterizer pays for every instruction and every interpolated value of
// every pixel. Whatever is linear across a triangle, or nearly so, is worked
// out per vertex: fog as fixed-function GL did, the shadow map coordinates
// (the sun's projection is orthographic), the shadow's fade with distance,
// and on faceted meshes the sun's diffuse term, which is constant over each
// face (and over the whole of a planar mesh, where it is a uniform). Colours
// are in the same (gamma) space as the scene data, as the game's look was tuned.
const char* kSceneVertex = R"(
#define NEEDS_NORMAL (LIT != 0 && (FACETED == 0 || SPECULAR != 0 || LIGHTS > 0))
#define NEEDS_WORLD (LIT != 0 && (SPECULAR != 0 || LIGHTS > 0))
// Every variant puts a vertex at the same depth: a part drawn again by
// another variant (its lights) passes the LEQUAL test exactly where it did.
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uMainST;
uniform vec3 uCameraPosition;
#if TEXTURE
out vec2 vUv;
#endif
#if VERTEX_COLOR
out vec4 vColor;
#endif
#if LIT
uniform int uSunOn;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
#endif
#if NEEDS_NORMAL
out vec3 vNormal;
#endif
#if NEEDS_WORLD
out vec3 vWorld;
#endif
#if LIT && FACETED && !PLANAR
out vec3 vSun;  // the sun's diffuse light, before the shadow
#endif
#if LIT && SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowDistance;
out vec4 vShadow;  // xy map coordinates, z depth less the bias, w the fade before clamping
#endif
#if FOG
uniform int uFogMode;     // 1 linear, 2 exp, 3 exp2
uniform vec3 uFogParams;  // density, start, end
out float vFog;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
#if TEXTURE
  vUv = aUv * uMainST.xy + uMainST.zw;
#endif
#if VERTEX_COLOR
  vColor = aColor;
#endif
  float d = length(world.xyz - uCameraPosition);
#if LIT
  vec3 n = normalize(uNormalMatrix * aNormal);
  float facing = max(dot(n, -uSunDirection), 0.0);
#if NEEDS_NORMAL
  vNormal = n;
#endif
#if NEEDS_WORLD
  vWorld = world.xyz;
#endif
#if FACETED && !PLANAR
  vSun = uSunOn != 0 ? uSunColor * facing : vec3(0.0);
#endif
#if SHADOWS
  vec4 s = uShadowMatrix * world;
  vShadow = vec4(s.xy, s.z - (0.0008 + 0.002 * (1.0 - facing)),
                 (uShadowDistance - d) / (0.1 * uShadowDistance + 0.001));
#endif
#endif
#if FOG
  if (uFogMode == 1) {
    vFog = uFogParams.z <= uFogParams.y ? step(uFogParams.z, d) : clamp((d - uFogParams.y) / (uFogParams.z - uFogParams.y), 0.0, 1.0);
  } else if (uFogMode == 2) {
    vFog = 1.0 - exp(-uFogParams.x * d);
  } else {
    float x = uFogParams.x * d;
    vFog = 1.0 - exp(-x * x);
  }
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* kSceneFragment = R"(
#define NEEDS_NORMAL (LIT != 0 && (FACETED == 0 || SPECULAR != 0 || LIGHTS > 0))
#define NEEDS_WORLD (LIT != 0 && (SPECULAR != 0 || LIGHTS > 0))
#if TEXTURE
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#if VERTEX_COLOR
in vec4 vColor;
#endif
#if NEEDS_NORMAL
in vec3 vNormal;
#endif
#if NEEDS_WORLD
in vec3 vWorld;
uniform vec3 uCameraPosition;
#endif
#if LIT && PLANAR
uniform vec3 uPlaneSun;
#elif LIT && FACETED
in vec3 vSun;
#endif
#if LIT && SHADOWS
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;  // outside the map reads as lit
uniform float uShadowStrength;
#endif
#if FOG
in float vFog;
uniform vec3 uFogColor;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uCutoff;
uniform vec3 uAmbient;
uniform int uSunOn;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];   // xyz, 1 / range^2
uniform vec4 uLightColor[LIGHTS];      // rgb (intensity applied), type: 0 spot, 2 point
uniform vec4 uLightDirection[LIGHTS];  // xyz, half cone angle in degrees
#endif
out vec4 fragColor;

#if LIGHTS > 0
vec3 PointOrSpot(int i, vec3 n) {
  vec3 toLight = uLightPosition[i].xyz - vWorld;
  float dist2 = dot(toLight, toLight);
  vec3 l = toLight * inversesqrt(max(dist2, 1e-10));
  float a = clamp(1.0 - dist2 * uLightPosition[i].w, 0.0, 1.0);
  a *= a;
#if SPOTS
  if (uLightColor[i].w < 0.5) {
    float angle = degrees(acos(clamp(dot(-l, uLightDirection[i].xyz), -1.0, 1.0)));
    float halfAngle = uLightDirection[i].w;
    a *= clamp((halfAngle - angle) / max(halfAngle * 0.2, 0.001), 0.0, 1.0);
  }
#endif
  return uLightColor[i].rgb * (max(dot(n, l), 0.0) * a);
}
#endif

void main() {
#if TEXTURE
  vec4 base = texture(uMainTex, vUv) * uColor;
#else
  vec4 base = uColor;
#endif
#if VERTEX_COLOR
  base *= vColor;
#endif
#if CUTOFF
  if (base.a < uCutoff) discard;
#endif
  vec3 rgb = base.rgb;
#if LIT
#if SHADOWS
  float sh = mix(1.0, texture(uShadowMap, vShadow.xyz), uShadowStrength * clamp(vShadow.w, 0.0, 1.0));
#else
  float sh = 1.0;
#endif
#if NEEDS_NORMAL
  vec3 n = normalize(vNormal);
#endif
#if PLANAR
  vec3 light = uAmbient + uPlaneSun * sh;
#elif FACETED
  vec3 light = uAmbient + vSun * sh;
#else
  vec3 light = uAmbient + (uSunOn != 0 ? uSunColor * (max(dot(n, -uSunDirection), 0.0) * sh) : vec3(0.0));
#endif
  vec3 spec = vec3(0.0);
#if SPECULAR
  if (uSunOn != 0) {
    vec3 l = -uSunDirection;
    vec3 h = normalize(l + normalize(uCameraPosition - vWorld));
    spec = uSunColor * (pow(max(dot(n, h), 0.0), 4.0 + uGloss * 60.0) * uGloss * 0.25 * sh * step(0.0001, max(dot(n, l), 0.0)));
  }
#endif
#if LIGHTS > 0
  for (int i = 0; i < LIGHTS; ++i) light += PointOrSpot(i, n);
#endif
  rgb = rgb * light + spec + uEmission;
#if FOG
  rgb = mix(rgb, uFogColor, vFog);
#endif
#endif
  fragColor = vec4(rgb, base.a);
}
)";

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

const char* kShadowFragment = R"(
void main() {}
)";

// The outline effect: a mesh's back faces pushed outward on screen, away
// from the mesh's middle, by a fixed number of pixels; the mesh's own front
// hides all of them but the line around its silhouette.
const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCenter;
uniform vec2 uHalfView;
uniform float uWidth;
void main() {
  vec4 clip = uViewProjection * (uModel * vec4(aPosition, 1.0));
  vec4 mid = uViewProjection * (uModel * vec4(uCenter, 1.0));
  if (clip.w > 0.0 && mid.w > 0.0) {
    vec2 d = (clip.xy / clip.w - mid.xy / mid.w) * uHalfView;
    float len = length(d);
    if (len > 1e-4) clip.xy += d / len * uWidth / uHalfView * clip.w;
  }
  gl_Position = clip;
}
)";

const char* kOutlineFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The scene drawn at the render scale, stretched over the window by one
// triangle that covers it (faster than a scaling blit on a software
// rasterizer), with no perspective to divide out.
const char* kBlitVertex = R"(
noperspective out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlitFragment = R"(
noperspective in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = texture(uImage, vUv); }
)";

// UI: screen pixels with the origin at the bottom-left; text samples the
// coverage of a one-channel glyph atlas.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

}  // namespace GlShaders

}  // namespace sniper
