#pragma once

#include <memory>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix4.h"

namespace fw {

class ShaderProgram;

// Filled triangles and rectangles in one colour per vertex, through a
// projection. It does not switch GL blending on or off: callers that want
// translucent shapes enable blending themselves.
class ShapeRenderer {
 public:
  enum class ShapeType { Filled, Line };

  explicit ShapeRenderer(int maxVertices = 5000);
  ~ShapeRenderer();
  ShapeRenderer(const ShapeRenderer&) = delete;
  ShapeRenderer& operator=(const ShapeRenderer&) = delete;

  void setProjectionMatrix(const Matrix4& projection);
  const Matrix4& getProjectionMatrix() const { return projection_; }
  void setTransformMatrix(const Matrix4& transform);
  const Matrix4& getTransformMatrix() const { return transform_; }
  void setColor(const Color& color) { color_ = color; }
  void setColor(float r, float g, float b, float a) { color_ = Color(r, g, b, a); }
  const Color& getColor() const { return color_; }

  void begin(ShapeType type = ShapeType::Filled);
  void end();
  void flush();
  bool isDrawing() const { return drawing_; }
  ShapeType getCurrentType() const { return type_; }

  // (x, y) is the bottom-left corner (y-up) or the top-left (y-down camera).
  void rect(float x, float y, float width, float height);
  void triangle(float x1, float y1, float x2, float y2, float x3, float y3);
  void triangle(float x1, float y1, float x2, float y2, float x3, float y3, const Color& c1, const Color& c2,
                const Color& c3);
  // Line mode only.
  void line(float x1, float y1, float x2, float y2);

  int getDrawCalls() const { return drawCalls_; }
  void dispose();

 private:
  struct Vertex {
    float x, y;
    uint32_t color;
  };
  void vertex(float x, float y, uint32_t color);
  void room(int vertices);

  std::unique_ptr<ShaderProgram> shader_;
  unsigned int buffer_ = 0;
  int maxVertices_;
  std::vector<Vertex> vertices_;
  Matrix4 projection_;
  Matrix4 transform_;
  Color color_{1, 1, 1, 1};
  ShapeType type_ = ShapeType::Filled;
  bool drawing_ = false;
  int drawCalls_ = 0;
};

}  // namespace fw
