// BuildScene: the last step of window creation, run once the Renderer exists and the driver
// has passed the start-up check. It will register the shader and textures and build the quads;
// the room is not built yet.
#include "app/main_frame.h"

void CMainFrame::BuildScene() {}
