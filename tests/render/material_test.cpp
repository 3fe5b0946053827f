/*
 * Checks how renderers share or own their materials, what a material stores per property, and how
 * material files load. Reading a renderer's material() or materials() swaps a shared material for
 * a private clone, while sharedMaterial() hands out whatever the slot holds. The first tests build
 * materials in code and tell sharing from cloning by comparing pointers. The file tests write JSON
 * into a temporary assets folder, then load it through a scene or directly and check the result or
 * the error text.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/render/RenderTestSupport.h"

namespace sniper::test {
namespace {

class MaterialTest : public EngineFixture {
 protected:
  // Adds no mesh, since these tests look at the material slots and never draw.
  MeshRenderer* MakeRenderer(const std::string& name, std::shared_ptr<Material> m) {
    auto* r = Make(name)->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
};

TEST_F(MaterialTest, InstanceMaterialChangesOnlyItsRenderer) {
  auto shared = Material::Create("Standard");
  shared->SetColor(Color::White());
  MeshRenderer* a = MakeRenderer("A", shared);
  MeshRenderer* b = MakeRenderer("B", shared);

  // This read has a side effect: it makes the clone and puts it in A's slot. B is untouched
  // because its slot still points to the shared material.
  std::shared_ptr<Material> inst = a->material();
  inst->SetColor(Color::Red());

  EXPECT_NE(inst, shared);
  EXPECT_EQ(shared->color(), Color::White());
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(b->sharedMaterial()->color(), Color::White());
  // The renderer now draws its instance, and keeps the same one on later reads.
  EXPECT_EQ(a->sharedMaterial(), inst);
  EXPECT_EQ(a->material(), inst);
  EXPECT_EQ(a->materials()[0], inst);
  // The clone's name is the source name with a suffix, which tells the two apart.
  EXPECT_EQ(inst->name, shared->name + " (Instance)");
}

TEST_F(MaterialTest, SharedMaterialChangeReachesEveryUserButNotInstances) {
  auto shared = Material::Create("Standard");
  MeshRenderer* a = MakeRenderer("A", shared);
  MeshRenderer* b = MakeRenderer("B", shared);
  MeshRenderer* own = MakeRenderer("Own", shared);
  // Own leaves the shared material here, before it turns red below, so the later change cannot
  // reach it.
  own->material()->SetColor(Color::Green());

  // Writes to the shared object itself, with no clone in between, so B sees red as well.
  a->sharedMaterial()->SetColor(Color::Red());

  EXPECT_EQ(b->sharedMaterial()->color(), Color::Red());
  EXPECT_EQ(a->sharedMaterial()->color(), Color::Red());
  EXPECT_EQ(own->sharedMaterial()->color(), Color::Green());
}

TEST_F(MaterialTest, MaterialsClonesEverySlotAndAssignmentResetsOwnership) {
  auto m0 = Material::Create("Standard"), m1 = Material::Create("Unlit");
  MeshRenderer* r = Make("R")->AddComponent<MeshRenderer>();
  r->SetSharedMaterials({m0, m1});
  // One read clones both slots, not just the first.
  const auto& list = r->materials();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0], m0);
  EXPECT_NE(list[1], m1);
  // Compared by address: the clone refers to the very same shader object, so cloning a material
  // does not duplicate its shader.
  EXPECT_EQ(&list[1]->shader(), &m1->shader());
  EXPECT_TRUE(r->HasInstanceMaterial(0));

  // A material assigned afterwards may be shared again: the next read clones it.
  r->SetMaterial(m0);
  EXPECT_FALSE(r->HasInstanceMaterial(0));
  std::shared_ptr<Material> again = r->material();
  EXPECT_NE(again, m0);
  again->SetColor(Color::Black());
  // No colour was ever set on m0, so white is the Standard default, and the black went to the new
  // clone alone.
  EXPECT_EQ(m0->color(), Color::White());
}

TEST_F(MaterialTest, TextureOffsetAndScaleAreKeptPerPropertyName) {
  Material m("Standard");
  m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
  m.SetTextureScale("_BumpMap", {2, 3});
  // The main texture accessors read the entry for _MainTex. Setting only an offset there leaves
  // its scale at 1, 1, and setting only a scale on _BumpMap leaves its offset at 0, 0.
  EXPECT_EQ(m.mainTextureOffset(), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vec2(0, 0));
  EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vec2(2, 3));
  EXPECT_EQ(m.mainTextureScale(), Vec2(1, 1));

  m.SetMainTextureOffset({1, 1});
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(1, 1));

  // An instance starts with the same offsets and moves on its own.
  Material inst(m);
  inst.SetTextureOffset("_MainTex", {0, 0.75f});
  // The copy holds its own offsets, so writing to it leaves the source at 1, 1.
  EXPECT_EQ(m.mainTextureOffset(), Vec2(1, 1));
  EXPECT_EQ(inst.mainTextureOffset(), Vec2(0, 0.75f));
}

TEST_F(MaterialTest, ShaderDefaultsAndHasProperty) {
  Material particles("Particles");
  EXPECT_TRUE(particles.HasProperty("_TintColor"));
  // Which properties exist at the start depends on the shader: Particles has a tint colour in
  // place of _Color.
  EXPECT_FALSE(particles.HasProperty("_Color"));
  EXPECT_EQ(particles.GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(particles.isTransparent());

  Material standard("Standard");
  EXPECT_EQ(standard.GetColor("_EmissionColor"), Color::Black());
  EXPECT_FALSE(standard.isTransparent());
  // Transparency follows the render queue too, so a Standard material becomes transparent without
  // a change of shader.
  standard.SetRenderQueue(RenderQueue::Transparent);
  EXPECT_TRUE(standard.isTransparent());
  // Setting a value under a name the shader does not list adds it, and HasProperty then reports
  // it.
  standard.SetFloat("_Custom", 2.0f);
  EXPECT_TRUE(standard.HasProperty("_Custom"));

  // Built in code, an unknown shader name falls back to Standard and logs a message. A material
  // file with an unknown shader fails to load instead, as the bad file cases below show.
  Material unknown("NoSuchShader");
  EXPECT_EQ(unknown.shader().name, "Standard");
  EXPECT_TRUE(log->ContainsSubstring("unknown shader 'NoSuchShader'"));
}

class MaterialFileTest : public RenderAssetsTest {};

TEST_F(MaterialFileTest, LoadsFileAndSceneRenderersShareIt) {
  // The texture is null but still carries an offset and scale, so both must be kept without an
  // image.
  dir.Write("materials/red.json", R"({"shader": "Unlit", "colors": {"_Color": [1, 0, 0]},
    "textures": {"_MainTex": {"texture": null, "offset": [0.5, 0], "scale": [2, 2]}}})");
  dir.Write("scenes/S.json", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:cube"}},
                                 {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/red.json"]}}]},
    {"name": "B", "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:sphere"}},
                                 {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/red.json"]}}]}]})");
  std::string error;
  ASSERT_TRUE(engine->scenes().LoadSceneFile(dir.File("scenes/S.json"), "S", &error)) << error;
  auto* a = GameObject::Find("A")->GetComponent<MeshRenderer>();
  auto* b = GameObject::Find("B")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(a->sharedMaterial());
  // Equal pointers, not just equal values: both renderers name the same path and get one material
  // object.
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  // The file gives three colour numbers; matching Color::Red() means the alpha left out counts as
  // 1.
  EXPECT_EQ(a->sharedMaterial()->color(), Color::Red());
  EXPECT_EQ(a->sharedMaterial()->mainTextureOffset(), Vec2(0.5f, 0));
  EXPECT_EQ(a->sharedMaterial()->mainTextureScale(), Vec2(2, 2));
  ASSERT_TRUE(a->mesh());
  // Six faces with four corners each; corners are not shared between faces.
  EXPECT_EQ(a->mesh()->vertexCount(), 24);
  EXPECT_EQ(b->mesh()->name, "Sphere");
}

TEST_F(MaterialFileTest, BadFilesNameFileAndPlace) {
  // Each message gives the file, then the place as a slash-separated path into the JSON, then the
  // reason. Text that does not parse at all is reported at the root, "/".
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"shader": "Glass"})", "materials/m.json: /shader: unknown shader 'Glass'"},
      {R"({"colors": {}})", "materials/m.json: /shader: expected a shader name"},
      {R"({"shader": "Standard", "colors": {"_Color": [1, 0]}})", "materials/m.json: /colors/_Color: expected"},
      {R"({"shader": "Standard", "floats": {"_Glossiness": "shiny"}})",
       "materials/m.json: /floats/_Glossiness: expected a number"},
      {R"({"shader": "Standard", "textures": {"_MainTex": "textures/none.png"}})",
       "materials/m.json: /textures/_MainTex: textures/none.png: cannot open file"},
      {R"({"shader": "Standard", "colour": {}})", "materials/m.json: /colour: unknown key"},
      {R"({"shader": "Standard",)", "materials/m.json: /: not valid JSON"},
  };
  for (const Case& c : cases) {
    // Every case reuses one path, so the cache is emptied to make each load read the file just
    // written.
    Assets::Clear();
    dir.Write("materials/m.json", c.json);
    std::string error;
    EXPECT_FALSE(Assets::Load<Material>("materials/m.json", &error)) << c.json;
    // Searching backwards from position 0 can only match at the start, so expected is a prefix and
    // the rest of the message is free to vary.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
  }
}

}  // namespace
}  // namespace sniper::test
