// BuildScene: run once at the end of window creation, with the Renderer made and the driver
// checked. Records the water shader, registers the sixteen textures (handles 0 to 15 in this
// order when every file loads), uploads them, and builds the 25 quads of the room and the pool.
#include <GL/gl.h>

#include "app/main_frame.h"
#include "app/texture_files.h"
#include "gl/renderer.h"
#include "scene/room.h"

void CMainFrame::BuildScene() {
    Renderer& renderer = *m_renderer;
    m_waterShader = scene::RecordWaterShader(renderer);

    m_lightVolume = renderer.AddLightVectorVolume(64);
    m_fontTexture = AddTextureFile(renderer, "..\\Textures\\font2.dds");
    m_refractionTexture = renderer.AddRenderTexture(512, 512, false);
    m_reflectionTexture = renderer.AddRenderTexture(512, 512, false);
    m_coronaTexture = AddTextureFile(renderer, "..\\Textures\\Corona2.png");
    m_floorTexture = AddTextureFile(renderer, "..\\Textures\\floor4.dds");
    m_floorNormalMap = AddNormalMapFile(renderer, "..\\Textures\\floor4Bump.png");
    m_woodTexture = AddTextureFile(renderer, "..\\Textures\\Wood.dds");
    m_woodNormalMap = AddNormalMapFile(renderer, "..\\Textures\\WoodBump.png");
    m_decorationTexture = AddTextureFile(renderer, "..\\Textures\\wooddecoration1.dds");
    m_decorationNormalMap = AddNormalMapFile(renderer, "..\\Textures\\wooddecoration1Bump.png");
    m_stoneTexture = AddTextureFile(renderer, "..\\Textures\\Fieldstone.dds");
    m_stoneNormalMap = AddNormalMapFile(renderer, "..\\Textures\\FieldstoneBump.png");
    m_pictureTexture = AddTextureFile(renderer, "..\\Textures\\picture3.dds");
    m_pictureNormalMap = AddNormalMapFile(renderer, "..\\Textures\\picture3Bump.png");
    m_waveTexture = scene::AddWaveTexture(renderer);
    static const unsigned char kWhite[4] = {255, 255, 255, 255};
    m_whiteTexture = renderer.AddTexture2DFromMemory(kWhite, 1, 1, 4);
    renderer.SetTextureFilter(m_whiteTexture, GL_NEAREST);

    renderer.CreateAllTextures();

    const scene::RoomMaterials materials{{m_woodTexture, m_woodNormalMap},
                                         {m_floorTexture, m_floorNormalMap},
                                         {m_pictureTexture, m_pictureNormalMap},
                                         {m_decorationTexture, m_decorationNormalMap},
                                         {m_stoneTexture, m_stoneNormalMap}};
    scene::BuildRoom(m_quads, materials);
}
