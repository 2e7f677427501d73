/*
 * Draws quads of one texture at a time with GL ES 2, as the drawing end of VertexBatch. The
 * constructor prepares the shader, an index buffer that stays fixed and an empty vertex buffer,
 * both sized for maxSprites. Each renderQuads call folds the draw into the frame signature, if
 * there is one, then sets the GL state it needs, uploads the vertices and makes one indexed draw.
 * onBegin and onEnd keep depth writes off in between.
 */
#include "framework/graphics/SpriteBatch.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "framework/core/Application.h"
#include "framework/graphics/ShaderProgram.h"
#include "framework/graphics/Texture.h"

namespace fw {

namespace {

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord0;
uniform mat4 u_projTrans;
varying vec4 v_color;
varying vec2 v_texCoords;
void main() {
  v_color = a_color;
  v_texCoords = a_texCoord0;
  gl_Position = u_projTrans * vec4(a_position, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoords;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_color * texture2D(u_texture, v_texCoords);
}
)";

}  // namespace

SpriteBatch::SpriteBatch(int maxSprites) : VertexBatch(maxSprites) {
  shader_ = std::make_unique<ShaderProgram>(kVertexShader, kFragmentShader);
  positionLocation_ = shader_->attribute("a_position");
  colorLocation_ = shader_->attribute("a_color");
  texCoordLocation_ = shader_->attribute("a_texCoord0");
  matrixLocation_ = shader_->uniform("u_projTrans");
  textureLocation_ = shader_->uniform("u_texture");

  // Each quad's four corners become two triangles: quad 1 has base 4 and gets the indices 4, 5, 6,
  // 6, 7, 4. A 16-bit index reaches vertex 65535, which is enough for 16384 quads; a larger
  // maxSprites would make the casts wrap.
  std::vector<uint16_t> indices(static_cast<size_t>(maxSprites) * 6);
  for (int i = 0; i < maxSprites; ++i) {
    auto base = static_cast<uint16_t>(i * 4);
    uint16_t* q = &indices[static_cast<size_t>(i) * 6];
    q[0] = base;
    q[1] = static_cast<uint16_t>(base + 1);
    q[2] = static_cast<uint16_t>(base + 2);
    q[3] = static_cast<uint16_t>(base + 2);
    q[4] = static_cast<uint16_t>(base + 3);
    q[5] = base;
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Storage only, four vertices per sprite. renderQuads fills it with glBufferSubData, which
  // cannot enlarge it, so quadCount must not exceed maxSprites.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(maxSprites) * 4 * sizeof(SpriteVertex)),
               nullptr, GL_DYNAMIC_DRAW);
}

SpriteBatch::~SpriteBatch() { dispose(); }

void SpriteBatch::dispose() {
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
  // Zero handles keep a second call from deleting again and make renderQuads return at once.
  vertexBuffer_ = indexBuffer_ = 0;
  if (shader_) shader_->dispose();
}

void SpriteBatch::onBegin() {
  // Keeps sprites from leaving depth values that could hide what is drawn after them; onEnd turns
  // depth writes on again.
  glDepthMask(GL_FALSE);
  shader_->bind();
}

void SpriteBatch::onEnd() {
  glDepthMask(GL_TRUE);
  if (isBlendingEnabled()) glDisable(GL_BLEND);
}

void SpriteBatch::renderQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) {
  // A texture that only has a size, or was disposed, has handle 0; its quads are dropped before
  // they reach the signature.
  if (texture.getTextureObjectHandle() == 0 || vertexBuffer_ == 0) return;
  Matrix4 combined = getProjectionMatrix() * getTransformMatrix();
  if (FrameSignature* frame = Application::currentFrameSignature()) {
    // The content serial is needed because a texture's pixels can change under the same handle.
    // Blending is 0 when off and 1 plus the mode when on, so a mode with value 0 still differs
    // from off. The field order leaves no padding between the members.
    struct {
      uint64_t content;
      uint32_t texture;
      int32_t blending;
      uint64_t quads;
    } draw{texture.getContentSerial(), texture.getTextureObjectHandle(),
           isBlendingEnabled() ? 1 + static_cast<int32_t>(getBlendMode()) : 0, quadCount};
    frame->fold(FrameSignature::Part::Sprites, draw);
    frame->fold(combined.data(), 16 * sizeof(float));
    frame->fold(vertices, quadCount * 4 * sizeof(SpriteVertex));
    // Leaving here also skips texture.bind, so a pixmap still waiting for its first upload goes on
    // waiting.
    if (!frame->reachesGl()) return;
  }
  // Other code may have used GL since the last flush (texture uploads,
  // another renderer), so the state is set every time.
  shader_->bind();
  glUniformMatrix4fv(matrixLocation_, 1, GL_FALSE, combined.data());
  // The sampler's value is a texture unit number, not a handle, and must match the unit passed to
  // bind on the next line.
  glUniform1i(textureLocation_, 0);
  texture.bind(0);

  if (isBlendingEnabled()) {
    glEnable(GL_BLEND);
    // With a source alpha of 0.25, Normal gives a quarter of the source plus three quarters of
    // what is there, and Additive a quarter of the source plus all of what is there. Multiply
    // gives the product of the two colours, whatever the alpha.
    switch (getBlendMode()) {
      case BlendMode::Normal:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
      case BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    }
  } else {
    glDisable(GL_BLEND);
  }

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadCount * 4 * sizeof(SpriteVertex)), vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(static_cast<GLuint>(positionLocation_));
  glVertexAttribPointer(static_cast<GLuint>(positionLocation_), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, x)));
  glEnableVertexAttribArray(static_cast<GLuint>(colorLocation_));
  glVertexAttribPointer(static_cast<GLuint>(colorLocation_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(static_cast<GLuint>(texCoordLocation_));
  glVertexAttribPointer(static_cast<GLuint>(texCoordLocation_), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, u)));
  // Six indices per quad; the null pointer means offset 0 in the bound index buffer. Vertices are
  // uploaded from the start of their buffer each time, so the fixed indices suit every call.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
  // Enabled arrays are context state and would otherwise stay on for the next renderer's draw.
  glDisableVertexAttribArray(static_cast<GLuint>(positionLocation_));
  glDisableVertexAttribArray(static_cast<GLuint>(colorLocation_));
  glDisableVertexAttribArray(static_cast<GLuint>(texCoordLocation_));
}

}  // namespace fw
