#pragma once
// The HUD's side of the save data's links: the counters' refresh, the floating "+N" labels and
// the feature buttons. The game's assembly connects them when it starts; each call reaches the
// HUD only while it exists (NewUI_Start::Ins).
namespace engine {
class World;
}

void linkHudToSaveData(engine::World& world);
