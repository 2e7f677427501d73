/*
 * Owns one GL texture object together with its size, sampling and content serial. Pixels are sent
 * at once by reload, or wait in kept_ until the first bind when the texture comes from
 * uploadedOnFirstUse. A handle of 0 means there is no GL object, and the methods then skip their
 * GL work. The serial moves on when a live texture's pixels or sampling change, which lets a frame
 * signature notice the change.
 */
#include "framework/graphics/Texture.h"

#include <GLES2/gl2.h>

#include "framework/core/Application.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/Pixmap.h"

namespace fw {

namespace {

GLint toGl(TextureFilter filter) {
  switch (filter) {
    case TextureFilter::Nearest:
      return GL_NEAREST;
    case TextureFilter::Linear:
      return GL_LINEAR;
    case TextureFilter::MipMap:
    case TextureFilter::MipMapLinearLinear:
      return GL_LINEAR_MIPMAP_LINEAR;
    case TextureFilter::MipMapNearestNearest:
      return GL_NEAREST_MIPMAP_NEAREST;
    case TextureFilter::MipMapLinearNearest:
      return GL_LINEAR_MIPMAP_NEAREST;
    case TextureFilter::MipMapNearestLinear:
      return GL_NEAREST_MIPMAP_LINEAR;
  }
  return GL_NEAREST;
}

GLint toGl(TextureWrap wrap) {
  switch (wrap) {
    case TextureWrap::ClampToEdge:
      return GL_CLAMP_TO_EDGE;
    case TextureWrap::Repeat:
      return GL_REPEAT;
    case TextureWrap::MirroredRepeat:
      return GL_MIRRORED_REPEAT;
  }
  return GL_CLAMP_TO_EDGE;
}

bool isMipMap(TextureFilter filter) { return filter != TextureFilter::Nearest && filter != TextureFilter::Linear; }

}  // namespace

Texture::Texture(int width, int height, const TextureParameters& params)
    : width_(width),
      height_(height),
      minFilter_(params.minFilter),
      magFilter_(params.magFilter),
      wrapU_(params.wrapU),
      wrapV_(params.wrapV) {}

// The size starts as 0 by 0 because reload sets the real one. Without a context the handle stays
// 0, and reload stops once the size is stored.
Texture::Texture(const Pixmap& pixmap, const TextureParameters& params) : Texture(0, 0, params) {
  if (GlContext::isCurrent()) glGenTextures(1, &handle_);
  reload(pixmap);
}

std::shared_ptr<Texture> Texture::uploadedOnFirstUse(Pixmap pixmap, const TextureParameters& params) {
  std::shared_ptr<Texture> texture(new Texture(pixmap.getWidth(), pixmap.getHeight(), params));
  // The serial is taken now, so the later upload inside the const bind does not alter it and a
  // frame signs the same before and after.
  texture->contentChanged();
  if (GlContext::isCurrent()) {
    // The handle must exist before the pixels are sent, since SpriteBatch takes handle 0 as
    // nothing to draw and would never reach the bind that uploads them.
    glGenTextures(1, &texture->handle_);
    texture->kept_ = std::make_unique<Pixmap>(std::move(pixmap));
  }
  return texture;
}

void Texture::uploadKeptPixmap() const {
  // Moving the pixmap out leaves kept_ null, so the next bind does not upload again, and the
  // memory is freed on return.
  std::unique_ptr<Pixmap> pixmap = std::move(kept_);
  glBindTexture(GL_TEXTURE_2D, handle_);
  sendPixels(*pixmap);
  sendParameters();
}

void Texture::sendPixels(const Pixmap& pixmap) const {
  // Pixel rows follow each other without gaps. Under an alignment of 8 set elsewhere, a row of 3
  // texels, 12 bytes, would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixmap.getPixels());
}

std::shared_ptr<Texture> Texture::fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                               const TextureParameters& params) {
  Pixmap pixmap = Pixmap::decodePng(bytes, name);
  return std::make_shared<Texture>(pixmap, params);
}

std::shared_ptr<Texture> Texture::fromFile(const FileHandle& file, const TextureParameters& params) {
  Pixmap pixmap = Pixmap::fromFile(file);
  return std::make_shared<Texture>(pixmap, params);
}

std::shared_ptr<Texture> Texture::sizeOnly(int width, int height) {
  return std::shared_ptr<Texture>(new Texture(width, height));
}

Texture::~Texture() { dispose(); }

void Texture::contentChanged() {
  FrameSignature* frame = Application::currentFrameSignature();
  // With an active signature the serial comes from it; otherwise the texture counts up on its own.
  contentSerial_ = frame ? frame->nextContentSerial() : contentSerial_ + 1;
}

// The texture must already be bound, because glTexParameteri acts on the bound one.
void Texture::applyParameters() {
  contentChanged();
  sendParameters();
}

void Texture::sendParameters() const {
  // A minifying filter that needs mip levels would leave a texture with level 0 alone incomplete,
  // and it would sample as black. So MipMapNearestNearest falls back to GL_NEAREST and the other
  // mip map filters to GL_LINEAR.
  GLint min = toGl(minFilter_);
  // Mip levels are not generated for non-power-of-two sizes in GL ES 2.
  if (isMipMap(minFilter_)) min = minFilter_ == TextureFilter::MipMapNearestNearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // GL accepts only these two values for magnification, so a mip map filter becomes linear.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter_ == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, toGl(wrapU_));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, toGl(wrapV_));
}

void Texture::setFilter(TextureFilter minFilter, TextureFilter magFilter) {
  minFilter_ = minFilter;
  magFilter_ = magFilter;
  samplingChanged();
}

void Texture::setWrap(TextureWrap u, TextureWrap v) {
  wrapU_ = u;
  wrapV_ = v;
  samplingChanged();
}

void Texture::samplingChanged() {
  // Binding here would force the upload that was put off.
  if (kept_) {
    contentChanged();  // sent with the upload
    return;
  }
  if (handle_ == 0) return;
  bind();
  applyParameters();
}

void Texture::reload(const Pixmap& pixmap) {
  // Must come before bind, which would otherwise upload the old pixels using the new width and
  // height.
  kept_.reset();
  width_ = pixmap.getWidth();
  height_ = pixmap.getHeight();
  if (handle_ == 0) return;
  bind();
  sendPixels(pixmap);
  applyParameters();
}

void Texture::draw(const Pixmap& pixmap, int x, int y) {
  if (handle_ == 0) return;
  bind();  // uploads a kept pixmap first, under the part drawn here
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pixmap.getWidth(), pixmap.getHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
                  pixmap.getPixels());
  contentChanged();
}

void Texture::bind(int unit) const {
  if (handle_ == 0) return;
  // The unit is selected before the kept pixmap is uploaded, so that upload's own glBindTexture
  // does not replace the texture on another unit.
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  if (kept_) uploadKeptPixmap();
  glBindTexture(GL_TEXTURE_2D, handle_);
}

void Texture::dispose() {
  kept_.reset();
  if (handle_ != 0) {
    glDeleteTextures(1, &handle_);
    handle_ = 0;
  }
  disposed_ = true;
}

}  // namespace fw
