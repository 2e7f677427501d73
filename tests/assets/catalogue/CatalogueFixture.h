#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "TestFiles.h"
#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/core/HeadlessApplication.h"

namespace velmar::test {

// The internal files the build generated for the program.
inline std::filesystem::path generatedAssets() { return VELMAR_ASSETS_DIR; }

// A headless application whose internal files are a private copy of the
// generated ones (so a test may break them) and whose local folder is empty.
// The catalogue starts empty and is released afterwards.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(generatedAssets(), internal_.path(), std::filesystem::copy_options::recursive);
    fw::HeadlessConfig config;
    config.type = fw::ApplicationType::Desktop;
    config.internalRoot = internal_.path();
    config.localRoot = local_.path();
    app_ = std::make_unique<fw::HeadlessApplication>(listener_, config);
    Assets::resetForTesting();
    settings_ = std::make_unique<ClientSettings>(ClientConfig::defaults());
  }
  void TearDown() override {
    Assets::disposeAll();
    Assets::resetForTesting();
  }

  std::filesystem::path internal(const std::string& relative) const { return internal_.path() / relative; }
  std::filesystem::path local(const std::string& relative) const { return local_.path() / relative; }
  ClientSettings& settings() { return *settings_; }
  fw::HeadlessApplication& app() { return *app_; }

 private:
  TempDir internal_{"velmar-catalogue-internal"};
  TempDir local_{"velmar-catalogue-local"};
  fw::NullApplicationListener listener_;
  std::unique_ptr<fw::HeadlessApplication> app_;
  std::unique_ptr<ClientSettings> settings_;
};

}  // namespace velmar::test
