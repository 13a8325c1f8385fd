#pragma once
// The one place that decides when the hall's passenger flow starts. The hall stays empty behind
// the intro comic and while an early tutorial step (1 to 4) holds it; it fills
// - at launch, from the HUD's first frame, when no early step is due or the due step's panel
//   could not open (a step that cannot open must not leave the hall empty);
// - when tutorial step 4 ends, which is saved as done here;
// - at launch without a HUD (an asset set without interface templates), once the comic was seen.
enum class FlowMoment {
  HudFirstFrame,
  StepFourEnded,
  SceneBuilt,
};

void decidePassengerFlow(FlowMoment moment, bool tutorialStepOpened = false);
