// Sprites per second and draw calls for 10 000 small sprites, from one atlas
// and from 8 textures, and the layout of a 500-character paragraph. Each
// GL figure has a CPU-only baseline (the same batching with the GL part
// left out) measured in the same run.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/SpriteBatch.h"
#include "gl/GlTestContext.h"

namespace {

using namespace fw;

constexpr int kSprites = 10000;

// The batching and vertex work of a batch without any GL.
class CpuOnlyBatch : public VertexBatch {
 public:
  // The same 1000 that the GL runs pass to SpriteBatch. Change both together, or the baseline no
  // longer does the same batching as the runs it is compared with.
  CpuOnlyBatch() : VertexBatch(1000) {}

 protected:
  // Stands where the GL upload and draw would be. Handing the pointer and the count to
  // DoNotOptimize keeps the compiler from treating the vertex work as unused.
  void renderQuads(const Texture&, const SpriteVertex* vertices, size_t quads) override {
    benchmark::DoNotOptimize(vertices);
    benchmark::DoNotOptimize(quads);
  }
};

// The context must stay the first member: it is then current before the constructor body makes
// textures, and is destroyed after them, since members go in reverse order.
struct Scene {
  velmar::test::GlTestContext gl{256, 256};
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<TextureRegion> atlasCells;
  std::vector<TextureRegion> separate;

  Scene() {
    Pixmap atlas(256, 256);
    atlas.setColor(Color::WHITE);
    atlas.fill();
    auto atlasTexture = std::make_shared<Texture>(atlas);
    textures.push_back(atlasTexture);
    // 256 / 16 gives 16 rows of 16 cells: 256 regions that all share one texture.
    for (auto& row : TextureRegion(atlasTexture).split(16, 16))
      for (auto& cell : row) atlasCells.push_back(cell);
    for (int i = 0; i < 8; ++i) {
      Pixmap p(16, 16);
      p.setColor(Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1));
      p.fill();
      auto texture = std::make_shared<Texture>(p);
      textures.push_back(texture);
      separate.emplace_back(texture);
    }
  }
};

Scene& scene() {
  static Scene instance;
  return instance;
}

// Both batch types run through this one loop, so a GL figure and its baseline differ only in the
// batch and in finish.
template <typename BatchType>
void drawSprites(benchmark::State& state, BatchType& batch, const std::vector<TextureRegion>& regions, bool grouped,
                 bool finish) {
  Matrix4 projection;
  projection.setToOrtho2D(0, 0, 256, 256);
  batch.setProjectionMatrix(projection);
  int drawCalls = 0, binds = 0;
  for (auto _ : state) {
    // Reset every iteration, so the counters reported below are those of one iteration, not a
    // running sum.
    batch.resetStats();
    batch.begin();
    size_t n = regions.size();
    // With 8 regions, grouped gives sprites 0 to 1249 index 0, sprite 1250 index 1 and sprite 9999
    // index 7; the product must come before the division. Ungrouped, i % 8 changes texture at
    // every sprite.
    for (int i = 0; i < kSprites; ++i) {
      // Grouped: all sprites of one texture, then the next.
      size_t index = grouped ? static_cast<size_t>(i) * n / kSprites : static_cast<size_t>(i) % n;
      // The remainders stay at 239 or below, so a 16-unit sprite ends by 255, inside the 256-unit
      // projection. Sprite 100 lands at x 220, y 100.
      batch.draw(regions[index], static_cast<float>((i * 7) % 240), static_cast<float>((i * 13) % 240), 16, 16);
    }
    batch.end();
    // GL may only queue the draws; glFinish waits for them, so the rendering itself falls inside
    // the timing.
    if (finish) glFinish();
    drawCalls = batch.getStats().drawCalls;
    binds = batch.getStats().textureBinds;
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  state.counters["draw_calls"] = drawCalls;
  state.counters["texture_binds"] = binds;
}

void BM_Sprites_OneAtlas_Gl(benchmark::State& state) {
  SpriteBatch batch(1000);
  drawSprites(state, batch, scene().atlasCells, false, true);
}
void BM_Sprites_OneAtlas_CpuBaseline(benchmark::State& state) {
  CpuOnlyBatch batch;
  drawSprites(state, batch, scene().atlasCells, false, false);
}
void BM_Sprites_EightTextures_Interleaved_Gl(benchmark::State& state) {
  SpriteBatch batch(1000);
  drawSprites(state, batch, scene().separate, false, true);
}
void BM_Sprites_EightTextures_Grouped_Gl(benchmark::State& state) {
  SpriteBatch batch(1000);
  drawSprites(state, batch, scene().separate, true, true);
}
void BM_Sprites_EightTextures_Interleaved_CpuBaseline(benchmark::State& state) {
  CpuOnlyBatch batch;
  drawSprites(state, batch, scene().separate, false, false);
}

// Read and generated on the first call, then shared by both layout benchmarks outside their timed
// loops.
std::shared_ptr<BitmapFont> benchFont() {
  static std::shared_ptr<BitmapFont> font = [] {
    std::ifstream in(VELMAR_TEST_FONT, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FreeTypeFontGenerator generator(bytes, "DejaVuSans.ttf");
    return generator.generateFont({});
  }();
  return font;
}

std::string paragraph() {
  std::string text;
  const char* words[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "a ", "lazy ", "dog, ", "again "};
  // One round of the ten words is 49 characters, so ten rounds make 490, and "the " and "quick "
  // bring it to exactly 500.
  for (int i = 0; text.size() < 500; ++i) text += words[i % 10];
  return text.substr(0, 500);
}

void BM_GlyphLayout_Paragraph500_Wrapped(benchmark::State& state) {
  auto font = benchFont();
  std::string text = paragraph();
  GlyphLayout layout;
  for (auto _ : state) {
    layout.setText(*font, text, Color::WHITE, 300, Align::left, true);
    benchmark::DoNotOptimize(layout.height);
  }
  // An item here is a character, so the rate is characters laid out per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["lines"] = static_cast<double>(layout.runs.size());
}

// The same text and font without a width or wrapping, so the gap to the wrapped run is what
// wrapping costs.
void BM_GlyphLayout_Paragraph500_OneLineBaseline(benchmark::State& state) {
  auto font = benchFont();
  std::string text = paragraph();
  GlyphLayout layout;
  for (auto _ : state) {
    layout.setText(*font, text);
    benchmark::DoNotOptimize(layout.width);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_Sprites_OneAtlas_CpuBaseline);
BENCHMARK(BM_Sprites_OneAtlas_Gl);
BENCHMARK(BM_Sprites_EightTextures_Interleaved_CpuBaseline);
BENCHMARK(BM_Sprites_EightTextures_Interleaved_Gl);
BENCHMARK(BM_Sprites_EightTextures_Grouped_Gl);
BENCHMARK(BM_GlyphLayout_Paragraph500_OneLineBaseline);
BENCHMARK(BM_GlyphLayout_Paragraph500_Wrapped);

}  // namespace

BENCHMARK_MAIN();
