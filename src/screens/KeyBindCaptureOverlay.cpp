/*
 * Shows a dimmed prompt on a stage and routes the application's input to a handler made for this
 * one capture. The overlay and its handler refer to each other: the overlay owns the handler,
 * which calls close on it when the capture ends.
 */
#include "screens/KeyBindCaptureOverlay.h"

#include "assets/Assets.h"
#include "framework/core/Application.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "screens/KeyBindCaptureInput.h"

namespace velmar {

KeyBindCaptureOverlay::KeyBindCaptureOverlay() = default;
KeyBindCaptureOverlay::~KeyBindCaptureOverlay() = default;

std::shared_ptr<KeyBindCaptureOverlay> KeyBindCaptureOverlay::open(fw::Stage& stage, KeyAction action,
                                                                   std::function<void()> completion) {
  auto overlay = std::make_shared<KeyBindCaptureOverlay>();
  overlay->setFillParent(true);
  overlay->setTouchable(fw::Touchable::enabled);
  overlay->setName("keyCapture");
  // One translucent black pixel is enough, as the background is stretched over the whole overlay.
  fw::Pixmap pixel(1, 1);
  pixel.setColor(fw::Color(0, 0, 0, kDimAlpha));
  pixel.fill();
  overlay->setBackground(std::make_shared<fw::TextureRegionDrawable>(std::make_shared<fw::Texture>(pixel)));

  fw::LabelStyle style;
  style.font = Assets::getUiFont();
  style.fontColor = fw::Color(1, 1, 1, 1);
  auto label = std::make_shared<fw::Label>("Press any key for:\n" + action.getLabel(), style);
  label->setAlignment(fw::Align::center);
  overlay->add(label).center();

  stage.addActor(overlay);
  stage.setKeyboardFocus(overlay.get());
  stage.setScrollFocus(overlay.get());

  // Read before the new handler is installed, or the handler would later restore itself. Without
  // an application it stays null and the overlay is only shown.
  fw::InputProcessor* previous = nullptr;
  if (fw::Application::hasCurrent()) previous = fw::Application::current().getInput().getInputProcessor();
  overlay->input_ = std::make_shared<KeyBindCaptureInput>(*overlay, action, previous, std::move(completion));
  // The input gets a raw pointer, so input_ has to keep the handler alive while it is installed.
  if (fw::Application::hasCurrent()) fw::Application::current().getInput().setInputProcessor(overlay->input_.get());
  return overlay;
}

void KeyBindCaptureOverlay::close() {
  // The handler may be the caller: it holds itself while it finishes.
  std::shared_ptr<KeyBindCaptureInput> input = std::move(input_);
  remove();
}

}  // namespace velmar
