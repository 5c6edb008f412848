#pragma once

namespace startup {

// Picks Qt Quick's software renderer where the only OpenGL is a software rasteriser (no GPU):
// there it redraws just the changed parts of the window, while software OpenGL redraws the whole
// window on every frame of an animation. An explicit QT_QUICK_BACKEND or QSG_RHI_BACKEND wins.
// Call after the application object exists and before the first window.
void chooseRenderBackend();

// The OpenGL renderer's name, as the probe read it (empty when none was probed).
const char *probedRenderer();

} // namespace startup
