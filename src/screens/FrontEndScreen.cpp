/*
 * Owns the stage and batch of a screen and drives them through render, resize and dispose. The
 * subclass calls startFrame while building, then puts its panel into the frame. Each frame draws
 * the background first and the stage over it. After dispose the object may live on in shared
 * pointers, so disposed_ turns later calls to these three into no-ops.
 */
#include "screens/FrontEndScreen.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Stage.h"
#include "screens/FrontEndHost.h"
#include "screens/MainMenuScreen.h"
#include "ui/ClientUtilsUi.h"
#include "ui/ScaledScreenViewport.h"
#include "ui/UiStyles.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Container.h"

namespace velmar {

namespace {

std::unique_ptr<fw::Stage> newStage(const std::shared_ptr<fw::Batch>& batch) {
  auto stage = std::make_unique<fw::Stage>(ClientUtilsUi::newScreenViewport(), batch);
  if (fw::Application::hasCurrent()) {
    fw::Application& app = fw::Application::current();
    // Sized here already, because the panel frame reads the orientation from this viewport when it
    // is constructed.
    stage->getViewport().update(app.getWidth(), app.getHeight(), true);
  }
  return stage;
}

}  // namespace

// Members are initialised in declaration order, which matters here: the stage needs the batch, and
// the frame keeps a reference to the stage.
FrontEndScreen::FrontEndScreen(FrontEndHost& host, FrontEndPanelFrame::Options frame)
    : host_(host), batch_(host.newScreenBatch()), stage_(newStage(batch_)), frame_(*stage_, std::move(frame)) {}

// Defined here because the header only forward-declares fw::Stage, and unique_ptr needs the full
// type to delete it.
FrontEndScreen::~FrontEndScreen() = default;

void FrontEndScreen::takeInput() {
  if (fw::Application::hasCurrent() && stage_) fw::Application::current().getInput().setInputProcessor(stage_.get());
}

std::string FrontEndScreen::language() const { return host_.getSettings().getLanguage(); }

std::string FrontEndScreen::text(const std::string& key) const { return Assets::translate(language(), key); }

std::string FrontEndScreen::textOr(const std::string& key, const std::string& fallback) const {
  std::string found = text(key);
  // Only an empty translation brings in the fallback; any other text is returned as found.
  return found.empty() ? fallback : found;
}

void FrontEndScreen::startFrame() {
  takeInput();
  UiStyles::createStyles();
  frame_.updateOrientation();
  frame_.addBackdrop();
}

std::shared_ptr<fw::Container> FrontEndScreen::newPanel(std::shared_ptr<fw::Actor> content) {
  auto panel = std::make_shared<fw::Container>(std::move(content));
  panel->setBackground(UiStyles::panelBackground);
  panel->fill();
  return panel;
}

void FrontEndScreen::showMainMenu() { host_.showScreen(MainMenuScreen::create(host_)); }

void FrontEndScreen::render(float delta) {
  if (disposed_) return;
  frame_.drawBackground(*batch_);
  stage_->act(delta);
  stage_->draw();
}

// The order matters: the orientation is read from the updated viewport, the content is rebuilt
// only when it flipped, and the layout then centres the panel at its new size without a slide.
void FrontEndScreen::resize(int width, int height) {
  if (disposed_) return;
  stage_->getViewport().update(width, height, true);
  if (frame_.updateOrientation()) rebuildForOrientation();
  frame_.layout(false);
}

void FrontEndScreen::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Input is released only if this stage still has it; a screen shown since may have set its own,
  // which must stay.
  if (fw::Application::hasCurrent() && fw::Application::current().getInput().getInputProcessor() == stage_.get()) {
    fw::Application::current().getInput().setInputProcessor(nullptr);
  }
  stage_->dispose();
  if (auto sprites = std::dynamic_pointer_cast<fw::SpriteBatch>(batch_)) sprites->dispose();
}

}  // namespace velmar
