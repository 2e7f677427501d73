/*
 * Queues coloured vertices in memory and draws them as GL triangles or lines. Shapes are added
 * between begin and end; the queue is sent at end, when the next shape would not fit, or when a
 * matrix changes while drawing. Each flush that has vertices makes one draw call. If a frame
 * signature is active, the draw is folded into it first, and the signature decides whether GL is
 * used at all.
 */
#include "framework/graphics/ShapeRenderer.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <stdexcept>

#include "framework/core/Application.h"
#include "framework/graphics/ShaderProgram.h"

namespace fw {

namespace {

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_projModelView;
varying vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_projModelView * vec4(a_position, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
void main() {
  gl_FragColor = v_color;
}
)";

}  // namespace

ShapeRenderer::ShapeRenderer(int maxVertices) : maxVertices_(maxVertices) {
  // A filled rect asks for 6 vertices at once, so a smaller buffer could not hold one even when
  // empty.
  if (maxVertices < 6) throw std::invalid_argument("a shape renderer needs room for at least 6 vertices");
  shader_ = std::make_unique<ShaderProgram>(kVertexShader, kFragmentShader);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Reserves storage without data. Each flush overwrites it from the start with glBufferSubData,
  // which cannot enlarge it, so the queue must stay within maxVertices_.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(maxVertices) * sizeof(Vertex)), nullptr,
               GL_DYNAMIC_DRAW);
  vertices_.reserve(static_cast<size_t>(maxVertices));
  projection_.setToOrtho2D(0, 0, 1, 1);
}

ShapeRenderer::~ShapeRenderer() { dispose(); }

void ShapeRenderer::dispose() {
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  if (shader_) shader_->dispose();
}

void ShapeRenderer::setProjectionMatrix(const Matrix4& projection) {
  // The matrix is applied at flush and not when a vertex is queued, so the vertices already
  // waiting must be drawn with the old one.
  if (drawing_) flush();
  projection_ = projection;
}

void ShapeRenderer::setTransformMatrix(const Matrix4& transform) {
  if (drawing_) flush();
  transform_ = transform;
}

void ShapeRenderer::begin(ShapeType type) {
  if (drawing_) throw std::logic_error("ShapeRenderer.end must be called before begin");
  type_ = type;
  drawing_ = true;
}

void ShapeRenderer::end() {
  if (!drawing_) throw std::logic_error("ShapeRenderer.begin must be called before end");
  flush();
  drawing_ = false;
}

void ShapeRenderer::flush() {
  if (vertices_.empty() || buffer_ == 0) return;
  Matrix4 combined = projection_ * transform_;
  if (FrameSignature* frame = Application::currentFrameSignature()) {
    // Mode, count, matrix and vertex bytes together describe the draw. A Vertex is two floats and
    // a 32-bit colour with no padding, so its raw bytes hold only values that were set.
    const uint32_t draw[2] = {type_ == ShapeType::Filled ? 1u : 0u, static_cast<uint32_t>(vertices_.size())};
    frame->fold(FrameSignature::Part::Shapes, draw);
    frame->fold(combined.data(), 16 * sizeof(float));
    frame->fold(vertices_.data(), vertices_.size() * sizeof(Vertex));
    // When the frame does not reach GL, the call is still counted and the queue emptied, just as
    // after a real draw.
    if (!frame->reachesGl()) {
      ++drawCalls_;
      vertices_.clear();
      return;
    }
  }
  shader_->bind();
  glUniformMatrix4fv(shader_->uniform("u_projModelView"), 1, GL_FALSE, combined.data());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  auto position = static_cast<GLuint>(shader_->attribute("a_position"));
  auto color = static_cast<GLuint>(shader_->attribute("a_color"));
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(position);
  // With a buffer bound, the last argument is a byte offset into it: 0 for the position and 8 for
  // the colour, in steps of 12 bytes.
  glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(color);
  // GL_TRUE scales each colour byte to the range 0 to 1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glDrawArrays(type_ == ShapeType::Filled ? GL_TRIANGLES : GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
  glDisableVertexAttribArray(position);
  glDisableVertexAttribArray(color);
  ++drawCalls_;
  vertices_.clear();
}

// Must be called with a shape's full vertex count before its first vertex, because vertex() itself
// checks no limit. With a limit of 6 and 3 vertices queued, room(6) finds 9 > 6 and flushes the 3
// first.
void ShapeRenderer::room(int count) {
  if (!drawing_) throw std::logic_error("ShapeRenderer.begin must be called before drawing");
  if (static_cast<int>(vertices_.size()) + count > maxVertices_) flush();
}

void ShapeRenderer::vertex(float x, float y, uint32_t color) { vertices_.push_back(Vertex{x, y, color}); }

void ShapeRenderer::rect(float x, float y, float width, float height) {
  uint32_t c = color_.toPacked();
  if (type_ == ShapeType::Line) {
    // Each side is a line that makes its own room, so a flush may fall between two sides without
    // harm to the outline.
    line(x, y, x + width, y);
    line(x + width, y, x + width, y + height);
    line(x + width, y + height, x, y + height);
    line(x, y + height, x, y);
    return;
  }
  room(6);
  // Two triangles that share the diagonal from (x, y) to the opposite corner.
  vertex(x, y, c);
  vertex(x + width, y, c);
  vertex(x + width, y + height, c);
  vertex(x + width, y + height, c);
  vertex(x, y + height, c);
  vertex(x, y, c);
}

void ShapeRenderer::triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
  triangle(x1, y1, x2, y2, x3, y3, color_, color_, color_);
}

void ShapeRenderer::triangle(float x1, float y1, float x2, float y2, float x3, float y3, const Color& c1,
                             const Color& c2, const Color& c3) {
  if (type_ == ShapeType::Line) {
    line(x1, y1, x2, y2);
    line(x2, y2, x3, y3);
    line(x3, y3, x1, y1);
    return;
  }
  room(3);
  vertex(x1, y1, c1.toPacked());
  vertex(x2, y2, c2.toPacked());
  vertex(x3, y3, c3.toPacked());
}

void ShapeRenderer::line(float x1, float y1, float x2, float y2) {
  // In filled mode the two vertices would be read as part of a triangle and shift the grouping of
  // those queued after them.
  if (type_ != ShapeType::Line) throw std::logic_error("ShapeRenderer.line needs line mode");
  room(2);
  uint32_t c = color_.toPacked();
  vertex(x1, y1, c);
  vertex(x2, y2, c);
}

}  // namespace fw
