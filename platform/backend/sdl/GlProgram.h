#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace sniper {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's or linker's message. Sources start after the
  // #version line; `defines` goes between the two.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  bool Build(const char* name, const std::string& defines, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  // -1 when the program has no such active uniform (GL ignores -1).
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

// Shader sources of the back-end.
namespace GlShaders {
extern const char* kSceneVertex;
extern const char* kSceneFragment;
extern const char* kShadowVertex;
extern const char* kShadowFragment;
extern const char* kOutlineVertex;
extern const char* kOutlineFragment;
extern const char* kBlitVertex;
extern const char* kBlitFragment;
extern const char* kUiVertex;
extern const char* kUiFragment;
}  // namespace GlShaders

}  // namespace sniper
