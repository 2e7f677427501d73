/*
 * Turns the direct children of a stage's root into text, without descending into nested groups.
 * log() writes what lines() returns, and lines() has describe() format each child, so the text can
 * also be had without logging it.
 */
#include "hud/touch/StageDebugDump.h"

#include "core/TypeName.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"
#include "framework/scene/Actor.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"

namespace velmar {

namespace {

std::string whole(float value) { return std::to_string(fw::Numbers::toIntSaturating(value)); }

}  // namespace

std::string StageDebugDump::shortTypeName(const std::type_info& type) {
  const std::string name = TypeName::demangle(type.name());
  // The last "::" outside template brackets ends the namespaces.
  size_t start = 0;
  // For "velmar::Box<fw::Image>" the first "::" moves start to 8; the second lies at depth 1 and
  // is passed over, which leaves "Box<fw::Image>".
  int depth = 0;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

std::string StageDebugDump::describe(const fw::Actor& actor) {
  // typeid on the reference yields the actor's dynamic type, so an image is named as such and not
  // as Actor.
  return shortTypeName(typeid(actor)) + " pos=" + whole(actor.getX()) + "," + whole(actor.getY()) +
         " size=" + whole(actor.getWidth()) + "x" + whole(actor.getHeight()) +
         " visible=" + (actor.isVisible() ? "true" : "false");
}

std::vector<std::string> StageDebugDump::lines(const fw::Stage& stage) {
  std::vector<std::string> out;
  const fw::Group* root = stage.getRoot();
  if (root == nullptr) return out;
  out.reserve(root->getChildren().size());
  for (const auto& child : root->getChildren()) {
    if (child) out.push_back(describe(*child));
  }
  return out;
}

void StageDebugDump::log(const fw::Stage& stage) {
  for (const std::string& line : lines(stage)) fw::Log::debug(kTag, line);
}

}  // namespace velmar
