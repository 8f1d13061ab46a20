// The engine session: the object system, the game engine, the headless run, the exit.
#include "HeadlessGameEngine.h"
#include "HeadlessScripts.h"
#include "HeadlessUserInterface.h"
#include "HeadlessWorld.h"

namespace
{
	constexpr FLOAT FrameSeconds = 1.f / 30.f;
	constexpr INT MaxLoadFrames = 200;

	UGameEngine* CreateGameEngine()
	{
		guard(CreateGameEngine);
		// The class the engine ini names, else the host's own.
		FString ClassName;
		const TCHAR* Reference = TEXT("ini:Engine.Engine.GameEngine");
		if (!GConfig->GetString(TEXT("Engine.Engine"), TEXT("GameEngine"), ClassName) || ClassName.IsEmpty())
			Reference = TEXT("ZorHost.HeadlessGameEngine");
		UClass* Class =
			UObject::StaticLoadClass(UGameEngine::StaticClass(), nullptr, Reference, nullptr, LOAD_NoFail, nullptr);
		return (UGameEngine*)UObject::StaticConstructObject(Class);
		unguard;
	}

	void ReportClientServices(UGameEngine* Engine)
	{
		GLog->Logf(TEXT("Client net driver: %s"),
			Engine->ClientNetDriver ? Engine->ClientNetDriver->GetClass()->GetName() : TEXT("none"));
		GLog->Logf(TEXT("Client options: %s"),
			Engine->ClientOption ? Engine->ClientOption->GetClass()->GetName() : TEXT("none"));
	}
}

void ZorRunEngineSession()
{
	guard(ZorRunEngineSession);
	UObject::StaticInit();
	UGameEngine* Engine = nullptr;
	try
	{
		// The host's own engine class is registered before the ini may name it.
		UHeadlessGameEngine::StaticClass();
		Engine = CreateGameEngine();
		ZorAttachHeadlessGameInfoScripts();
		Engine->Init();
		GLog->Logf(TEXT("Started on %s"), Engine->GLevel->GetOuter()->GetName());
		ReportClientServices(Engine);
		const FHeadlessRun Run = ZorRunHeadlessUserInterface(Engine, FrameSeconds, MaxLoadFrames);
		GLog->Logf(TEXT("Exit: client options, client net driver, audio"));
		Engine->Exit();
		delete Engine;
		Engine = nullptr;
		GLog->Logf(TEXT("Ran %i frames"), Run.Frames);
	}
	catch (...)
	{
		// The world's game manager ends before the purge, which would end it without the
		// scripts it calls; the error that ended the session is the one that passes on.
		if (Engine)
			try
			{
				ZorEndHeadlessWorld(Engine);
			}
			catch (...)
			{
			}
		UObject::StaticExit();
		throw;
	}
	UObject::StaticExit();
	unguard;
}
