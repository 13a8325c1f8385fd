/*
 * Draws nothing: it adds one to the running frame count and recounts shapes, texts and pies for
 * each list.
 */
#include "engine/render/renderer.h"

namespace engine::render {

void NullRenderer::draw(const DrawList& list) {
  ++stats_.frames;
  stats_.shapes = stats_.texts = stats_.pies = 0;
  for (const DrawCmd& c : list.cmds) {
    if (c.kind == CmdKind::Shape) ++stats_.shapes;
    else if (c.kind == CmdKind::Text) ++stats_.texts;
    else ++stats_.pies;
  }
}

}  // namespace engine::render
