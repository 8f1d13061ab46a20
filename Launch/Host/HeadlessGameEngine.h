// The host's game engine: the game engine with the console lines it is sent shown on the
// log, as the loading screen would show them.
#pragma once

#include "ZorHost.h"

class UHeadlessGameEngine : public UGameEngine
{
	DECLARE_CLASS(UHeadlessGameEngine, UGameEngine, CLASS_Config | CLASS_Transient, ZorHost)

public:
	UHeadlessGameEngine() = default;

	// The loading screen's lines ("LOADMAP STEP=..."), in the order they came.
	TArray<FString> ProgressLines;
	INT PaintProgressCount = 0;

	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void PaintProgress() override;
};
