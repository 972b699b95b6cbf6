// The render server in one include: window, renderers, meshes, materials, text, particles, UI canvas.
//
// A frame, as the app loop drives it:
//   Window window;  window.create({});             // SDL_VIDEODRIVER=offscreen or options.offscreen: no display
//   auto renderer = GlRenderer::create(window);     // or std::make_unique<NullRenderer>() headless
//   MeshHandle crate = renderer->createMesh(mesh::box({1, 1, 1}));
//   ... each frame:
//   DrawList draws;  draws.meshes.push_back({crate, &crateMaterial, world});
//   Canvas2D ui;     ui.begin(glm::vec2(window.drawableSize()));  ui.rect(...);
//   Frame frame;     frame.views.push_back({camera, &draws, environment});  frame.canvas = &ui;
//   renderer->render(frame);  window.swap();
// Destroy the renderer before the window: GL objects need their context to be freed.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/DrawList.h"
#include "platform/render/Environment.h"
#include "platform/render/Font.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
