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
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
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

// World geometry: meshes, particles and lines share one program. Colours are
// in the same (gamma) space as the scene data, as the game's look was tuned.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uMainST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uCutoff;      // < 0: no alpha test
uniform int uLit;
uniform int uReceiveShadows;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uSunOn;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowDistance;
uniform int uLightCount;
uniform int uLightMask;
uniform vec4 uLightPosition[8];   // xyz, range
uniform vec4 uLightColor[8];      // rgb (intensity applied), type: 0 spot, 2 point
uniform vec4 uLightDirection[8];  // xyz, half cone angle in degrees
uniform int uFogMode;             // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogParams;          // density, start, end
uniform vec3 uFogColor;
out vec4 fragColor;

float ShadowFactor(vec3 n) {
  if (uShadowOn == 0 || uReceiveShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - max(dot(n, -uSunDirection), 0.0);
  float bias = 0.0008 + 0.002 * slope;
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  s *= 0.25;
  float d = length(vWorld - uCameraPosition);
  float fade = clamp((uShadowDistance - d) / (0.1 * uShadowDistance + 0.001), 0.0, 1.0);
  return mix(1.0, s, uShadowStrength * fade);
}

float Attenuation(int i, vec3 toLight) {
  float dist = length(toLight);
  float range = uLightPosition[i].w;
  if (range <= 0.0 || dist >= range) return 0.0;
  float k = dist / range;
  float a = clamp(1.0 - k * k, 0.0, 1.0);
  a *= a;
  if (uLightColor[i].w < 0.5 && dist > 0.0) {
    float cosAngle = dot(normalize(-toLight), normalize(uLightDirection[i].xyz));
    float angle = degrees(acos(clamp(cosAngle, -1.0, 1.0)));
    float halfAngle = uLightDirection[i].w;
    if (angle >= halfAngle) return 0.0;
    a *= clamp((halfAngle - angle) / max(halfAngle * 0.2, 0.001), 0.0, 1.0);
  }
  return a;
}

void main() {
  vec4 tex = texture(uMainTex, vUv);
  vec4 base = tex * uColor * vColor;
  if (uCutoff >= 0.0 && base.a < uCutoff) discard;
  vec3 rgb = base.rgb;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 light = uAmbient;
    vec3 spec = vec3(0.0);
    float shininess = 4.0 + uGloss * 60.0;
    if (uSunOn != 0) {
      vec3 l = -uSunDirection;
      float ndl = max(dot(n, l), 0.0);
      float sh = ShadowFactor(n);
      light += uSunColor * ndl * sh;
      vec3 h = normalize(l + v);
      spec += uSunColor * pow(max(dot(n, h), 0.0), shininess) * uGloss * 0.25 * sh * step(0.0, ndl);
    }
    for (int i = 0; i < uLightCount; ++i) {
      if ((uLightMask & (1 << i)) == 0) continue;
      vec3 toLight = uLightPosition[i].xyz - vWorld;
      float att = Attenuation(i, toLight);
      if (att <= 0.0) continue;
      vec3 l = normalize(toLight);
      float ndl = max(dot(n, l), 0.0);
      light += uLightColor[i].rgb * ndl * att;
    }
    rgb = rgb * light + spec + uEmission;
    if (uFogMode != 0) {
      float d = length(vWorld - uCameraPosition);
      float f = 0.0;
      if (uFogMode == 1) {
        f = uFogParams.z <= uFogParams.y ? step(uFogParams.z, d) : clamp((d - uFogParams.y) / (uFogParams.z - uFogParams.y), 0.0, 1.0);
      } else if (uFogMode == 2) {
        f = 1.0 - exp(-uFogParams.x * d);
      } else {
        float x = uFogParams.x * d;
        f = 1.0 - exp(-x * x);
      }
      rgb = mix(rgb, uFogColor, f);
    }
  }
  fragColor = vec4(rgb, base.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// UI: screen pixels with the origin at the bottom-left; text samples the
// coverage of a one-channel glyph atlas.
const char* kUiVertex = R"(#version 330 core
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

const char* kUiFragment = R"(#version 330 core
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
