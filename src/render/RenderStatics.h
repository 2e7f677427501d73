#pragma once

namespace velmar {

// Frees the GL objects the world drawing keeps in statics (spell-effect
// textures, the circle-bar shape renderer, the portrait batch, the white
// pixel) while the context still lives. Each release is guarded; safe to
// call again.
class RenderStatics {
 public:
  static void disposeAll();
};

}  // namespace velmar
