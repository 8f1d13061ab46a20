// A level whose game engine records the console commands it gets (and carries them out),
// a fake clock, and the sky package's three colour modifiers.
#pragma once

#include "ScopedGlobals.h"
#include "Support/WorldFixture.h"

// Keeps a copy of each command before passing it on, so tests can check both the text sent and its
// effect on the world.
class UCommandRecordingEngine : public UGameEngine
{
	DECLARE_CLASS(UCommandRecordingEngine, UGameEngine, CLASS_Transient, ZorvanthaTests)

public:
	UCommandRecordingEngine() = default;
	TArray<FString> Commands;

	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override
	{
		Commands.AddItem(Cmd);
		return UGameEngine::Exec(Cmd, Ar);
	}
};

class FEnvironmentTest : public FWorldTest
{
protected:
	UCommandRecordingEngine* Engine = nullptr;
	FFakeClock Clock{1000.0};
	UColorModifier* Cloud = nullptr;
	UColorModifier* HazeRing = nullptr;
	UColorModifier* Atomo = nullptr;

	void SetUp() override
	{
		FWorldTest::SetUp();
		Engine = ConstructObject<UCommandRecordingEngine>();
		GGameEngine = Engine;
		Engine->GLevel = Level;
		Level->Engine = Engine;
		// Must exist before InitEnvironment, which binds the three modifiers by name.
		UPackage* Sky = UObject::CreatePackage(UObject::CreatePackage(nullptr, TEXT("Bervold-Sky")), TEXT("Sky-Blue"));
		Cloud = new (Sky, FName(TEXT("Cloud_Final"))) UColorModifier;
		HazeRing = new (Sky, FName(TEXT("IHazeRing_Final"))) UColorModifier;
		Atomo = new (Sky, FName(TEXT("Atomo_Final"))) UColorModifier;
	}
	void TearDown() override
	{
		// Cleared before the base tears down the objects, so the global does not outlive the
		// engine it points to.
		GGameEngine = nullptr;
		FWorldTest::TearDown();
	}

private:
	// Declared after Clock, so it is destroyed first and the installed clock does not point to a
	// dead object.
	TScopedInstall<FClock> ClockGuard{appSetClock, &Clock};
};
