#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestApplication.h"
#include "core/ClientSettings.h"
#include "framework/core/Log.h"
#include "framework/graphics/RecordingBatch.h"

namespace velmar::test {

// A headless application whose downloaded packs are the figure fixture,
// loaded into the catalogue by a graphics reload. The catalogue and the
// spell effects start empty and are emptied afterwards.
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture();
  ~RenderFixture() override;

  std::filesystem::path data() const { return app_.localRoot() / "VELMAR"; }
  // Runs the graphics reload over what the data folder holds now.
  void reloadGraphics();
  // An empty catalogue loaded again (a GL context made after the fixture
  // gives the textures pixels).
  void restart();
  ClientSettings& settings() { return *settings_; }

  // The x of each draw minus base: the identity of the fixture's layers.
  static std::vector<int> xOffsets(const fw::RecordingBatch& batch, float base);

  TestApplication app_;
  std::unique_ptr<ClientSettings> settings_;
  fw::ScopedLogCapture log_;
};

}  // namespace velmar::test
