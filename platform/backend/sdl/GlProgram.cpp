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
// CUTOFF, TEXTURE, SPECULAR and LIGHTS, the number of point and spot lights
// reaching the object), since a software rasterizer pays for every
// instruction of every pixel. Fog is worked out per vertex, as fixed-function
// GL did. Colours are in the same (gamma) space as the scene data, as the
// game's look was tuned.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uMainST;
uniform vec3 uCameraPosition;
#if FOG
uniform int uFogMode;     // 1 linear, 2 exp, 3 exp2
uniform vec3 uFogParams;  // density, start, end
out float vFog;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#if SHADOWS
out vec4 vShadow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vColor = aColor;
#if SHADOWS
  vShadow = uShadowMatrix * world;
#endif
#if FOG
  float d = length(world.xyz - uCameraPosition);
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
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#if SHADOWS
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowDistance;
#endif
#if FOG
in float vFog;
uniform vec3 uFogColor;
#endif
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uCutoff;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uSunOn;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];   // xyz, range
uniform vec4 uLightColor[LIGHTS];      // rgb (intensity applied), type: 0 spot, 2 point
uniform vec4 uLightDirection[LIGHTS];  // xyz, half cone angle in degrees
#endif
out vec4 fragColor;

#if SHADOWS
float ShadowFactor(vec3 n) {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - max(dot(n, -uSunDirection), 0.0);
  // One linear tap of the depth comparison: GL blends the four nearest results.
  float s = texture(uShadowMap, vec3(p.xy, p.z - (0.0008 + 0.002 * slope)));
  float d = length(vWorld - uCameraPosition);
  float fade = clamp((uShadowDistance - d) / (0.1 * uShadowDistance + 0.001), 0.0, 1.0);
  return mix(1.0, s, uShadowStrength * fade);
}
#endif

#if LIGHTS > 0
vec3 PointOrSpot(int i, vec3 n) {
  vec3 toLight = uLightPosition[i].xyz - vWorld;
  float dist = length(toLight);
  float k = dist / uLightPosition[i].w;
  float a = clamp(1.0 - k * k, 0.0, 1.0);
  a *= a;
  if (uLightColor[i].w < 0.5) {
    float cosAngle = dot(-toLight / max(dist, 1e-5), uLightDirection[i].xyz);
    float angle = degrees(acos(clamp(cosAngle, -1.0, 1.0)));
    float halfAngle = uLightDirection[i].w;
    a *= clamp((halfAngle - angle) / max(halfAngle * 0.2, 0.001), 0.0, 1.0);
  }
  return uLightColor[i].rgb * (max(dot(n, toLight / max(dist, 1e-5)), 0.0) * a);
}
#endif

void main() {
#if TEXTURE
  vec4 base = texture(uMainTex, vUv) * uColor * vColor;
#else
  vec4 base = uColor * vColor;
#endif
#if CUTOFF
  if (base.a < uCutoff) discard;
#endif
  vec3 rgb = base.rgb;
#if LIT
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  vec3 spec = vec3(0.0);
  if (uSunOn != 0) {
    vec3 l = -uSunDirection;
    float ndl = max(dot(n, l), 0.0);
#if SHADOWS
    float sh = ShadowFactor(n);
#else
    float sh = 1.0;
#endif
    light += uSunColor * (ndl * sh);
#if SPECULAR
    vec3 h = normalize(l + normalize(uCameraPosition - vWorld));
    spec = uSunColor * (pow(max(dot(n, h), 0.0), 4.0 + uGloss * 60.0) * uGloss * 0.25 * sh * step(0.0001, ndl));
#endif
  }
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

// The scene drawn at the render scale, stretched over the window by one
// triangle that covers it (faster than a scaling blit on a software rasterizer).
const char* kBlitVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlitFragment = R"(
in vec2 vUv;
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
