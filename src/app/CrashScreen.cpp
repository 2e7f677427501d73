/*
 * Builds and draws the crash report page with its own stage and sprite batch. The constructor only
 * stores its inputs; show fetches the style, lays out the widgets and directs input to the stage,
 * so it must run before render. Each frame then paints the backdrop first and the stage over it.
 * Buttons and keys come back through listeners that hold a reference to this screen and call
 * copyReport or close.
 */
#include "app/CrashScreen.h"

#include <algorithm>

#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "app/CrashCloseButtonListener.h"
#include "app/CrashCopyButtonListener.h"
#include "app/CrashScreenKeyListener.h"
#include "framework/core/Application.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"

namespace velmar {

// A missing report becomes kNoDetails, while a present but empty one stays empty.
CrashScreen::CrashScreen(ClientGame& game, std::optional<std::string> report, StyleSource styles)
    : game_(game), report_(report ? std::move(*report) : std::string(kNoDetails)), styleSource_(std::move(styles)) {}

// The input system is compared by raw pointer, so it must not keep pointing at a stage that goes
// away with this screen. A processor that someone else has installed since is left in place.
CrashScreen::~CrashScreen() {
  if (fw::Application::hasCurrent() && stage_ &&
      fw::Application::current().getInput().getInputProcessor() == stage_.get()) {
    fw::Application::current().getInput().setInputProcessor(nullptr);
  }
}

void CrashScreen::show() {
  float worldWidth = static_cast<float>(game_.getSettings().getWindowWidth());
  float worldHeight = static_cast<float>(game_.getSettings().getWindowHeight());
  // The style is asked for once and kept, so showing the screen again reuses it, although the
  // stage and batch are built anew. An exception from the source leaves show before any widget
  // exists.
  if (!style_) style_ = styleSource_ ? styleSource_() : CrashScreenStyle::codeBuilt();
  auto viewport = std::make_shared<fw::ScalingViewport>(fw::Scaling::none, worldWidth, worldHeight);
  stage_ = std::make_shared<fw::Stage>(viewport);
  batch_ = std::make_shared<fw::SpriteBatch>();
  if (fw::Application::hasCurrent()) fw::Application::current().getInput().setInputProcessor(stage_.get());
  const CrashScreenStyle& style = *style_;

  auto root = std::make_shared<fw::Table>();
  root->setFillParent(true);
  root->pad(24);
  stage_->addActor(root);

  auto panel = std::make_shared<fw::Table>(style.panelBackground);
  panel->pad(20);

  auto heading = std::make_shared<fw::Label>(kHeading, style.titleLabelStyle);
  heading->setAlignment(fw::Align::left);
  auto hint = std::make_shared<fw::Label>(kHint, style.subtitleLabelStyle);
  hint->setAlignment(fw::Align::left);

  auto details = std::make_shared<fw::Label>(report_, style.detailLabelStyle);
  details->setName("report");
  details->setWrap(true);
  details->setAlignment(fw::Align::topLeft);
  auto box = std::make_shared<fw::Table>(style.insetBackground);
  box->pad(12);
  box->add(details).grow();

  scrollPane_ = std::make_shared<fw::ScrollPane>(box, style.scrollPaneStyle);
  scrollPane_->setFadeScrollBars(false);
  // Only vertical scrolling stays on: long report lines wrap, and the styles supply vertical bar
  // drawables only.
  scrollPane_->setScrollingDisabled(true, false);

  auto copy = std::make_shared<fw::TextButton>("Copy", style.primaryButtonStyle);
  copy->setName("copy");
  copy->addListener(std::make_shared<CrashCopyButtonListener>(*this));
  auto closeButton = std::make_shared<fw::TextButton>("Close", style.secondaryButtonStyle);
  closeButton->setName("close");
  closeButton->addListener(std::make_shared<CrashCloseButtonListener>(*this));

  auto divider = std::make_shared<fw::Table>();
  divider->add(std::make_shared<fw::Image>(style.dividerLine)).expandX().fillX().height(1).padRight(10);
  divider->add(std::make_shared<fw::Image>(style.dividerMark)).size(9, 9);
  divider->add(std::make_shared<fw::Image>(style.dividerLine)).expandX().fillX().height(1).padLeft(10);

  auto buttons = std::make_shared<fw::Table>();
  buttons->add(copy).height(38).width(140).padRight(12);
  buttons->add(closeButton).height(38).width(140);

  // The report box is at most 920 by 560 and shrinks with the stage. At 1280 by 720 it asks for
  // 920 by 500, at 800 by 600 for 720 by 380. The 220 held back in height leaves room for the
  // heading, hint, divider and buttons.
  float stageWidth = stage_->getWidth();
  float stageHeight = stage_->getHeight();
  panel->add(heading).growX().left();
  panel->row();
  panel->add(hint).growX().left().padTop(4);
  panel->row();
  panel->add(divider).growX().padTop(10).padBottom(10);
  panel->row();
  panel->add(scrollPane_)
      .width(std::min(920.0f, stageWidth - 80))
      .height(std::min(560.0f, stageHeight - 220))
      .growX();
  panel->row();
  panel->add(buttons).padTop(12).left();

  root->add(panel).center();
  // Registered on the stage and not on a button, since the shortcuts belong to the whole screen.
  stage_->addListener(std::make_shared<CrashScreenKeyListener>(*this));
}

// Needs show to have run, as the style, stage and batch are used unchecked. The clear colour is
// what remains visible when the style has no backdrop texture.
void CrashScreen::render(float delta) {
  const CrashScreenStyle& style = *style_;
  fw::GlContext::clear(style.backdropColor.r, style.backdropColor.g, style.backdropColor.b, 1);
  stage_->getViewport().apply();
  batch_->setProjectionMatrix(stage_->getCamera().combined);
  // White leaves the texture's own colours untinted.
  batch_->setColor(1, 1, 1, 1);
  batch_->begin();
  if (style.backdropTexture) batch_->draw(*style.backdropTexture, 0, 0, stage_->getWidth(), stage_->getHeight());
  batch_->end();
  stage_->act(delta);
  stage_->draw();
}

// A resize that arrives before show has no stage to update and is ignored; show reads its size
// from the settings.
void CrashScreen::resize(int width, int height) {
  if (stage_) stage_->getViewport().update(width, height, true);
}

// Stage and batch are released in separate try blocks, so a failure in the first does not keep the
// second from being released.
void CrashScreen::dispose() {
  try {
    if (stage_) stage_->dispose();
  } catch (...) {
  }
  try {
    if (batch_) batch_->dispose();
  } catch (...) {
  }
}

// Copies the stored text itself, so the line breaks added by wrapping on screen are not part of
// it.
void CrashScreen::copyReport() {
  try {
    fw::Application::current().getClipboard().setContents(report_);
  } catch (...) {
  }
}

void CrashScreen::close() {
  try {
    fw::Application::current().exit();
  } catch (...) {
  }
}

}  // namespace velmar
