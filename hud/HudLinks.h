#pragma once
// The HUD's side of the links by which the lower layers reach it: the save data's (the counters'
// refresh, the floating "+N" labels, the feature buttons) and the hall's (the visitor buttons,
// the countdown texts, the thief bar, the promotion button, the train banner, the fly-ins and the
// hall taps). The game's assembly connects them when it starts; each call reaches the HUD only
// while it exists (NewUI_Start::Ins).
namespace engine {
class World;
}

void linkHudToSaveData(engine::World& world);
void linkHudToHall(engine::World& world);
// The mini-game's: the hall HUD shown again when a match ends or is left, and whether the hall
// camera is locked (the end screen then frees it).
void linkHudToMatch(engine::World& world);
// The tutorial's: the ticket hall opened during step 5, the promotion button pressed during step 4
// and the snack shop tapped during step 6 reach the running step's panel.
void linkHudToTutorial(engine::World& world);
