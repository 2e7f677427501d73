#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class FileHandle;
class Pixmap;

enum class TextureFilter { Nearest, Linear, MipMap, MipMapNearestNearest, MipMapLinearNearest, MipMapNearestLinear, MipMapLinearLinear };
enum class TextureWrap { ClampToEdge, Repeat, MirroredRepeat };

// Options for loading a texture (the asset manager's texture parameters).
struct TextureParameters {
  TextureFilter minFilter = TextureFilter::Nearest;
  TextureFilter magFilter = TextureFilter::Nearest;
  TextureWrap wrapU = TextureWrap::ClampToEdge;
  TextureWrap wrapV = TextureWrap::ClampToEdge;
  bool operator==(const TextureParameters&) const = default;
};

// An RGBA texture in GL. Created and used on the render thread only.
// Textures are shared by the regions cut from them (std::shared_ptr).
class Texture {
 public:
  // Uploads the pixmap. Without a current GL context the texture only has
  // a size (see sizeOnly).
  explicit Texture(const Pixmap& pixmap, const TextureParameters& params = {});
  // Keeps the pixmap and uploads it when the texture is first bound or drawn
  // into: a texture loaded at start-up but not drawn yet costs no upload.
  // Its handle, size, sampling and content serial are there from the start.
  static std::shared_ptr<Texture> uploadedOnFirstUse(Pixmap pixmap, const TextureParameters& params = {});
  // Decodes a PNG file and uploads it. Throws ImageError naming the file.
  static std::shared_ptr<Texture> fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                               const TextureParameters& params = {});
  static std::shared_ptr<Texture> fromFile(const FileHandle& file, const TextureParameters& params = {});
  // A texture that only has a size and no GL object: drawing logic can be
  // tested through the recording batch without a GL context.
  static std::shared_ptr<Texture> sizeOnly(int width, int height);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  unsigned int getTextureObjectHandle() const { return handle_; }
  bool isDisposed() const { return disposed_; }
  // Changes with every upload and change of sampling, so that a frame
  // drawing this texture after a change signs differently.
  uint64_t getContentSerial() const { return contentSerial_; }

  void setFilter(TextureFilter minFilter, TextureFilter magFilter);
  TextureFilter getMinFilter() const { return minFilter_; }
  TextureFilter getMagFilter() const { return magFilter_; }
  void setWrap(TextureWrap u, TextureWrap v);
  TextureWrap getUWrap() const { return wrapU_; }
  TextureWrap getVWrap() const { return wrapV_; }

  // Uploads the whole pixmap again; the size may change.
  void reload(const Pixmap& pixmap);
  // Uploads the pixmap into the texture at (x, y) from the top-left.
  void draw(const Pixmap& pixmap, int x, int y);
  // Binds to texture unit 0 (or the given unit), uploading a kept pixmap
  // first.
  void bind(int unit = 0) const;
  // Frees the GL object. Further uses draw nothing; calling twice is fine.
  void dispose();

 private:
  Texture(int width, int height, const TextureParameters& params = {});
  void applyParameters();
  // Sends the sampling to GL without marking the content changed.
  void sendParameters() const;
  // The whole pixmap into the bound texture, at the texture's size.
  void sendPixels(const Pixmap& pixmap) const;
  void uploadKeptPixmap() const;
  // After a change of filter or wrap.
  void samplingChanged();
  void contentChanged();

  unsigned int handle_ = 0;
  // The pixmap still to be uploaded (uploadedOnFirstUse), else null.
  mutable std::unique_ptr<Pixmap> kept_;
  uint64_t contentSerial_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool disposed_ = false;
  TextureFilter minFilter_ = TextureFilter::Nearest;
  TextureFilter magFilter_ = TextureFilter::Nearest;
  TextureWrap wrapU_ = TextureWrap::ClampToEdge;
  TextureWrap wrapV_ = TextureWrap::ClampToEdge;
};

}  // namespace fw
