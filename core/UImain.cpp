/*
 * Takes the composition root's pointer once, at creation, so a root set later is not picked up.
 */
#include "core/UImain.h"

#include "core/GameMain.h"
#include "engine/component_registry.h"
#include "engine/template.h"

void UImain::awake() { gameMain = GameMain::Ins; }

void UIPlayCanShow::readFields(const engine::TemplateFields& f) { CanShow = f.object("CanShow"); }

ENGINE_COMPONENT(UImain);
ENGINE_COMPONENT(UIPlayCanShow);
