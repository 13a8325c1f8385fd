#pragma once
// The game's single scene, registered as the program's scene: the scene template "Scenes/Game"
// (interface root, cameras, the composition root and the SDK bridge), then the hall and the task
// goals. The program builds it through the scene registry; a test of the whole game builds it here,
// so it meets the game exactly as the program wires it.
namespace engine {
class World;
}

// A scene that cannot be built throws, so the program stops with the reason instead of running an
// empty hall.
void buildGameScene(engine::World& world);
