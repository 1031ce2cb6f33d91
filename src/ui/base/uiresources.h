#pragma once
// The pictures of resources/resources.qrc live in the static window library; the linker keeps
// them only when something asks for them, so every window that shows one calls this first.
void InitUiResources();
