/*
 * Turns code points into glyphs on demand, packs their bitmaps into atlas pages and draws laid-out
 * text from those pages. A glyph is rasterised by the source at its first request, copied into the
 * newest page's pixmap and cached. The page's texture follows later: drawing asks for it glyph by
 * glyph, and it is made or reloaded only when the pixmap has changed since the last upload. Misses
 * and kerning values are remembered too, so the source is not asked twice.
 */
#include "framework/graphics/BitmapFont.h"

#include <cmath>
#include <stdexcept>

#include "framework/graphics/Batch.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/Pixmap.h"

namespace fw {

namespace {

// Space between glyphs in the atlas, so that linear filtering never picks
// up a neighbour.
constexpr int kPadding = 2;

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, so glyphs keep their spacing
// as text crosses the origin.
float nearest(float v) { return std::floor(v + 0.5f); }

}  // namespace

// One atlas image, filled in rows (shelves) from the top. Its texture is stale whenever
// uploadedRevision differs from the pixmap's revision.
struct BitmapFont::Page {
  explicit Page(int width, int height) : pixmap(width, height) {
    // Transparent white, so that filtered glyph edges do not darken.
    pixmap.setBlending(Pixmap::Blending::None);
    pixmap.setColor(Color(1, 1, 1, 0));
    pixmap.fill();
  }
  Pixmap pixmap;
  std::shared_ptr<Texture> texture;
  uint64_t uploadedRevision = 0;
  int shelfX = kPadding, shelfY = kPadding, shelfHeight = 0;
  bool full = false;

  // Finds room for a w x h glyph; false when the page has none.
  bool place(int w, int h, int& outX, int& outY) {
    int width = pixmap.getWidth(), height = pixmap.getHeight();
    // On a page 64 wide, glyphs 10 wide land at x 2, 14, 26, 38 and 50. The next would end at 74
    // with its padding, so it opens a new shelf below the tallest glyph of this one.
    if (shelfX + w + kPadding > width) {
      shelfY += shelfHeight + kPadding;
      shelfX = kPadding;
      shelfHeight = 0;
    }
    // The width is tested again because a glyph may be too wide even for an empty shelf.
    if (shelfX + w + kPadding > width || shelfY + h + kPadding > height) return false;
    outX = shelfX;
    outY = shelfY;
    shelfX += w + kPadding;
    if (h > shelfHeight) shelfHeight = h;
    return true;
  }
};

void BitmapFont::Data::setScale(float scaleX, float scaleY) {
  // NaN passes the test against 0 and needs its own. Negative scales are accepted, and a refused
  // call leaves both old values in place.
  if (!(scaleX != 0) || !(scaleY != 0) || std::isnan(scaleX) || std::isnan(scaleY)) {
    throw std::invalid_argument("font scale must not be zero");
  }
  scaleX_ = scaleX;
  scaleY_ = scaleY;
}

BitmapFont::BitmapFont(std::shared_ptr<GlyphSource> source, TextureFilter minFilter, TextureFilter magFilter)
    : source_(std::move(source)), minFilter_(minFilter), magFilter_(magFilter) {
  if (!source_) throw std::invalid_argument("BitmapFont needs a glyph source");
  data_.metrics_ = source_->metrics();
}

BitmapFont::~BitmapFont() = default;

const Glyph* BitmapFont::getGlyph(uint32_t codePoint) {
  // Low code points have a plain array in front of the map. It only borrows pointers; the glyphs
  // belong to glyphs_.
  const bool direct = codePoint < kDirect;
  if (direct && directGlyphs_[codePoint]) return directGlyphs_[codePoint];
  auto found = glyphs_.find(codePoint);
  if (found != glyphs_.end()) {
    if (direct) directGlyphs_[codePoint] = found->second.get();
    return found->second.get();
  }
  // The stored flag tells whether the font's box stands in for this code point. 0xFFFFFFFF lies
  // beyond Unicode and serves as the key of the box itself.
  if (missing_.count(codePoint)) return missing_[codePoint] ? getGlyph(0xFFFFFFFFu) : nullptr;
  return addGlyph(codePoint);
}

const Glyph* BitmapFont::addGlyph(uint32_t codePoint) {
  GlyphBitmap bitmap;
  bool loaded = codePoint == 0xFFFFFFFFu ? source_->loadMissingGlyph(bitmap) : source_->loadGlyph(codePoint, bitmap);
  if (!loaded) {
    if (codePoint == 0xFFFFFFFFu) {
      // Recording the box's own miss as false ends the lookup here, so getGlyph does not ask for a
      // box in place of the box.
      missing_[codePoint] = false;
      return nullptr;
    }
    // Remember the miss; draw the font's box instead when it has one.
    const Glyph* box = getGlyph(0xFFFFFFFFu);
    missing_[codePoint] = box != nullptr;
    return box;
  }
  auto glyph = std::make_unique<Glyph>();
  glyph->id = codePoint;
  glyph->width = bitmap.width;
  glyph->height = bitmap.height;
  glyph->xoffset = bitmap.left;
  // Batch::draw takes the bottom edge, so the offset is moved there from the top: top 9 with
  // height 12 gives -3.
  glyph->yoffset = bitmap.top - bitmap.height;
  glyph->xadvance = bitmap.advance;
  if (bitmap.width > 0 && bitmap.height > 0 &&
      bitmap.coverage.size() >= static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height)) {
    int x = 0, y = 0;
    Page* page = pages_.empty() ? nullptr : pages_.back().get();
    // Only the newest page is tried; gaps left in earlier pages stay empty.
    if (!page || !page->place(bitmap.width, bitmap.height, x, y)) {
      // Doubled until the glyph fits with padding on both sides: 600 pixels need 604, so a side of
      // 512 would become 1024. The place call on the new page therefore succeeds.
      int side = kPageSize;
      while (side < bitmap.width + 2 * kPadding || side < bitmap.height + 2 * kPadding) side *= 2;
      if (side > Pixmap::kMaxDimension) {
        // Too large for any pixmap: the glyph is cached without a picture but keeps its advance,
        // so the text after it is still positioned correctly.
        glyph->width = glyph->height = 0;
        auto* stored = glyph.get();
        glyphs_[codePoint] = std::move(glyph);
        return stored;
      }
      pages_.push_back(std::make_unique<Page>(side, side));
      page = pages_.back().get();
      page->place(bitmap.width, bitmap.height, x, y);
    }
    uint8_t* pixels = page->pixmap.getPixels();
    int pageWidth = page->pixmap.getWidth();
    for (int row = 0; row < bitmap.height; ++row) {
      for (int col = 0; col < bitmap.width; ++col) {
        size_t at = (static_cast<size_t>(y + row) * static_cast<size_t>(pageWidth) + static_cast<size_t>(x + col)) * 4;
        // Four bytes per pixel, of which only alpha is written; the colour stays the white of the
        // page's fill, ready to be tinted.
        pixels[at + 3] = bitmap.coverage[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(col)];
      }
    }
    // The raw pointer bypasses the pixmap's own drawing calls, so the change is announced here for
    // getPageTexture to notice.
    page->pixmap.markChanged();
    glyph->page = static_cast<int>(pages_.size()) - 1;
    // Divided by this page's own size, since pages can differ. At x 2 and width 10 on a page 64
    // wide, u is 0.03125 and u2 is 0.1875.
    float invW = 1.0f / static_cast<float>(pageWidth), invH = 1.0f / static_cast<float>(page->pixmap.getHeight());
    glyph->u = static_cast<float>(x) * invW;
    glyph->v = static_cast<float>(y) * invH;
    glyph->u2 = static_cast<float>(x + bitmap.width) * invW;
    glyph->v2 = static_cast<float>(y + bitmap.height) * invH;
  } else {
    glyph->width = glyph->height = 0;
  }
  auto* stored = glyph.get();
  glyphs_[codePoint] = std::move(glyph);
  return stored;
}

int BitmapFont::getKerning(uint32_t left, uint32_t right) const {
  int16_t* known = nullptr;
  if (left < kDirect && right < kDirect) {
    // The table is allocated at the first low pair, with each entry marked as not yet asked for.
    if (directKerning_.empty()) directKerning_.assign(kDirect * kDirect, kUnknownKerning);
    known = &directKerning_[left * kDirect + right];
    if (*known != kUnknownKerning) return *known;
  }
  // The left code point fills the upper 32 bits, so a pair and its reverse have different keys.
  // The cast must come before the shift, which would overflow 32 bits.
  uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
  auto found = kerning_.find(key);
  if (found != kerning_.end()) return found->second;
  int value = source_->kerning(left, right);
  // A value the table cannot hold stays in the map alone.
  if (known && value > INT16_MIN && value <= INT16_MAX) {
    *known = static_cast<int16_t>(value);
  } else {
    kerning_.emplace(key, value);
  }
  return value;
}

const std::shared_ptr<Texture>& BitmapFont::getPageTexture(int index) {
  Page& page = *pages_.at(static_cast<size_t>(index));
  // A disposed texture is rebuilt from the pixmap, so the font can still draw after dispose.
  if (!page.texture || page.texture->isDisposed()) {
    TextureParameters params;
    params.minFilter = minFilter_;
    params.magFilter = magFilter_;
    page.texture = std::make_shared<Texture>(page.pixmap, params);
    page.uploadedRevision = page.pixmap.revision();
  } else if (page.uploadedRevision != page.pixmap.revision()) {
    page.texture->reload(page.pixmap);
    page.uploadedRevision = page.pixmap.revision();
  }
  return page.texture;
}

const Pixmap& BitmapFont::getPagePixmap(int page) const { return pages_.at(static_cast<size_t>(page))->pixmap; }

void BitmapFont::dispose() {
  // Only textures are released; pixmaps, glyphs and kerning values stay.
  for (auto& page : pages_) {
    if (page->texture) page->texture->dispose();
  }
}

void BitmapFont::draw(Batch& batch, std::string_view text, float x, float y) {
  GlyphLayout layout;
  layout.setText(*this, text);
  draw(batch, layout, x, y);
}

void BitmapFont::draw(Batch& batch, std::string_view text, float x, float y, float targetWidth, int halign, bool wrap) {
  GlyphLayout layout;
  layout.setText(*this, text, color_, targetWidth, halign, wrap);
  draw(batch, layout, x, y);
}

void BitmapFont::draw(Batch& batch, const GlyphLayout& layout, float x, float y) {
  draw(batch, layout, x, y, Color(1, 1, 1, 1));
}

void BitmapFont::draw(Batch& batch, const GlyphLayout& layout, float x, float y, const Color& tint) {
  drawLayout(batch, layout, x, y, tint, 1, 1);
}

void BitmapFont::drawScaled(Batch& batch, const GlyphLayout& layout, float x, float y, const Color& tint) {
  // Run positions are multiplied by the font scale as well, for a layout that does not contain it
  // yet: at scale 2, position 10 is drawn at 20. The plain draw would leave it at 10.
  drawLayout(batch, layout, x, y, tint, data_.getScaleX(), data_.getScaleY());
}

void BitmapFont::drawLayout(Batch& batch, const GlyphLayout& layout, float x, float y, const Color& tint,
                            float positionScaleX, float positionScaleY) {
  if (layout.runs.empty()) return;
  Color saved = batch.getColor();
  float sx = data_.getScaleX(), sy = data_.getScaleY();
  bool white = tint == Color(1, 1, 1, 1);
  for (const auto& run : layout.runs) {
    batch.setColor(white ? run.color : run.color * tint);
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
      const Glyph* glyph = run.glyphs[i];
      // Spaces and glyphs without a picture have nothing to draw; their advance is already in the
      // run's positions.
      if (glyph->page < 0 || glyph->width == 0) continue;
      float gx = x + (run.x + run.xpositions[i]) * positionScaleX + static_cast<float>(glyph->xoffset) * sx;
      float gy = y + run.y * positionScaleY + static_cast<float>(glyph->yoffset) * sy;
      // Only the corner is rounded to whole units, not the size.
      if (integer_) {
        gx = nearest(gx);
        gy = nearest(gy);
      }
      // Asked for at each glyph, so bitmaps added since the last upload reach the texture before
      // it is used.
      const Texture& texture = *getPageTexture(glyph->page);
      batch.draw(texture, gx, gy, static_cast<float>(glyph->width) * sx, static_cast<float>(glyph->height) * sy,
                 glyph->u, glyph->v, glyph->u2, glyph->v2);
    }
  }
  // The batch's colour belongs to the caller and is put back after the runs changed it.
  batch.setColor(saved);
}

}  // namespace fw
