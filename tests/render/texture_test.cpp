/*
 * Checks image loading, sprite rectangles and textures made in code. The fixture writes a tiny PNG
 * with a different colour in each row, so a flipped or shifted read shows up as a wrong colour.
 * Textures and sprites are then loaded through the asset system from the same paths, and failed
 * loads are checked by the message they leave in the error string.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "tests/render/RenderTestSupport.h"

namespace sniper::test {
namespace {

class TextureTest : public RenderAssetsTest {
 protected:
  // 2 x 3 image, top row red, bottom row blue, middle row half-transparent green.
  void WritePng(const std::string& name) {
    const uint8_t rows[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}};
    std::vector<uint8_t> px;
    for (const auto& row : rows)
      for (int x = 0; x < 2; ++x) px.insert(px.end(), row, row + 4);
    // The PNG writer doesn't create folders, so the parent must exist first.
    std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
    // The last argument is the row stride: 2 pixels of 4 bytes give 8. The writer returns 0 on
    // failure.
    ASSERT_NE(stbi_write_png(dir.File(name).c_str(), 2, 3, 4, px.data(), 8), 0);
  }
};

TEST_F(TextureTest, PngLoadsBottomRowFirstAndAsWholeSprite) {
  WritePng("textures/flag.png");
  std::string error;
  auto tex = Assets::Load<Texture>("textures/flag.png", &error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(tex->width, 2);
  EXPECT_EQ(tex->height, 3);
  EXPECT_EQ(tex->GetPixel(0, 0), Color(0, 0, 1, 1));  // v = 0 is the bottom of the picture
  EXPECT_EQ(tex->GetPixel(1, 2), Color(1, 0, 0, 1));
  EXPECT_NEAR(tex->GetPixel(0, 1).a, 128 / 255.0f, 1e-6f);

  auto sprite = Assets::Load<Sprite>("textures/flag.png", &error);
  ASSERT_TRUE(sprite) << error;
  EXPECT_EQ(sprite->texture, tex);  // shares the texture asset
  EXPECT_EQ(sprite->rect, Vec4(0, 0, 2, 3));
  EXPECT_EQ(sprite->uv(), Vec4(0, 0, 1, 1));
}

TEST_F(TextureTest, SpriteFileTakesARectOfItsTexture) {
  WritePng("textures/atlas.png");
  dir.Write("sprites/top.json", R"({"texture": "textures/atlas.png", "rect": [0, 2, 2, 1], "pivot": [0, 1],
                                    "border": [1, 0, 1, 0]})");
  std::string error;
  auto s = Assets::Load<Sprite>("sprites/top.json", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->pivot, Vec2(0, 1));
  EXPECT_TRUE(s->hasBorder());
  Vec4 uv = s->uv();
  // The result holds the lower and upper corners, not a size: y starts at 2 / 3 and ends at (2 +
  // 1) / 3 = 1.
  EXPECT_NEAR(uv.y, 2.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(uv.w, 1.0f, 1e-6f);

  dir.Write("sprites/wide.json", R"({"texture": "textures/atlas.png", "rect": [1, 0, 2, 1]})");
  // The rectangle starts at x = 1 and is 2 wide, so it would end at 3 in a texture 2 wide.
  EXPECT_FALSE(Assets::Load<Sprite>("sprites/wide.json", &error));
  EXPECT_EQ(error, "sprites/wide.json: /rect: outside the 2x3 texture");
}

TEST_F(TextureTest, BadImageNamesTheFile) {
  dir.Write("textures/broken.png", "not a png at all");
  std::string error;
  EXPECT_FALSE(Assets::Load<Texture>("textures/broken.png", &error));
  // Matches only the start of the message, leaving the decoder's own reason free to vary.
  EXPECT_EQ(error.rfind("textures/broken.png: cannot decode image", 0), 0u) << error;
  EXPECT_FALSE(Assets::Load<Sprite>("textures/none.png", &error));
  EXPECT_EQ(error, "textures/none.png: cannot open file");
}

TEST(TextureCode, GeneratedAndWhiteTextures) {
  auto t = Texture::Create(4, 2, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(t->pixels.size(), 32u);
  // Half of 255 is 127.5, which is stored as the byte 128.
  EXPECT_NEAR(t->GetPixel(3, 1).g, 128 / 255.0f, 1e-6f);
  t->SetPixel(0, 0, Color::Black());
  uint32_t before = t->revision;
  t->Apply();
  EXPECT_NE(t->revision, before);
  // Bilinear halfway between a black and an orange texel.
  t->filterMode = FilterMode::Bilinear;
  t->wrapMode = TextureWrapMode::Clamp;
  // Texel centres lie at 1/8 and 3/8 of the width, so 1/4 weighs both equally. Clamping keeps v =
  // 0 in the bottom row; wrapping would mix in the all-orange top row and give about 0.75.
  EXPECT_NEAR(t->Sample({1.0f / 4.0f, 0.0f}).r, 0.5f, 0.01f);
  EXPECT_EQ(Texture::White()->GetPixel(0, 0), Color::White());
  EXPECT_EQ(Sprite::FromTexture(nullptr)->texture, Texture::White());
}

}  // namespace
}  // namespace sniper::test
