// UEngine: start-up, console, progress and shut-down of the engine object.
#include "Engine.h"

// Provides the engine parts shared by its subclasses: configuration, console, progress text and
// shut-down. Init creates the system command handler, Exit releases the audio, and Destroy
// releases the client and that handler. Exec offers a command to each handler in turn until one
// accepts it. Drawing is empty here, so PaintProgress shows something only where a subclass
// overrides Draw.
IMPLEMENT_CLASS(UEngine)

void UEngine::LoadConfig()
{
	guard(UEngine::LoadConfig);
	UBOOL Value = 0;
	// With no configuration or no such entry, NoNetwork keeps the value it had.
	if (GConfig && GConfig->GetBool(TEXT("Engine.Engine"), TEXT("NoNetwork"), Value))
		NoNetwork = Value;
	unguard;
}

void UEngine::Init()
{
	guard(UEngine::Init);
	LoadConfig();
	FURL::StaticInit();
	// A handler set before Init is kept.
	if (!SystemExec)
		SystemExec = new USystem;
	GLog->Log(NAME_Init, TEXT("Engine initialized"));
	unguard;
}

void UEngine::Exit()
{
	guard(UEngine::Exit);
	ZOR_ExitClientServices(this);
	guard(ExitSound);
	if (Audio)
	{
		delete Audio;
		// Clearing the pointer keeps a second Exit from deleting the audio twice, and Exec tests
		// it before use.
		Audio = nullptr;
	}
	unguard;
	unguard;
}

void UEngine::Destroy()
{
	guard(UEngine::Destroy);
	if (Client)
	{
		delete Client;
		Client = nullptr;
	}
	if (SystemExec)
	{
		delete SystemExec;
		SystemExec = nullptr;
	}
	// UEngine::Exit has deleted the driver already.
	ClientNetDriver = nullptr;
	Super::Destroy();
	unguard;
}

void UEngine::Draw(UViewport* Viewport, UBOOL Blit, BYTE* HitData, INT* HitSize)
{
	(void)Viewport;
	(void)Blit;
	(void)HitData;
	(void)HitSize;
}

void UEngine::Flush(UBOOL AllowPrecache)
{
	// Flushing only leaves a count and the last argument behind.
	FlushCount++;
	bLastFlushAllowPrecache = AllowPrecache;
}

void UEngine::PaintProgress()
{
	guard(UEngine::PaintProgress);
	if (Client && Client->Viewports.Num())
		Draw(Client->Viewports(0), 1);
	unguard;
}

void UEngine::SetProgress(const TCHAR* Str1, const TCHAR* Str2, FLOAT Seconds)
{
	guard(UEngine::SetProgress);
	ProgressText1 = FString(Str1);
	ProgressText2 = FString(Str2);
	ProgressSeconds = Seconds;
	// Null strings are logged as empty text, since %s needs a real string.
	GLog->Logf(NAME_Progress, TEXT("%s %s"), Str1 ? Str1 : TEXT(""), Str2 ? Str2 : TEXT(""));
	unguard;
}

UBOOL UEngine::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UEngine::Exec);
	// The stock handlers first: the system, the client, the audio.
	if (SystemExec && SystemExec->Exec(Cmd, Ar))
		return 1;
	if (Client && Client->Exec(Cmd, Ar))
		return 1;
	if (Audio && Audio->Exec(Cmd, Ar))
		return 1;
	if (!GIsEditor && ZOR_ExecClientServices(this, Cmd, Ar))
		return 1;
	// ParseCommand advances the pointer it is given, so it works on a copy of Cmd.
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("CRACKURL")))
	{
		// The URL is only taken apart and printed. The command counts as handled even when the URL
		// is bad.
		FURL URL(nullptr, Str, TRAVEL_Absolute);
		if (URL.Valid)
		{
			Ar.Logf(TEXT("     Protocol: %s"), *URL.Protocol);
			Ar.Logf(TEXT("         Host: %s"), *URL.Host);
			Ar.Logf(TEXT("         Port: %i"), URL.Port);
			Ar.Logf(TEXT("          Map: %s"), *URL.Map);
			Ar.Logf(TEXT("   NumOptions: %i"), URL.Op.Num());
			for (INT i = 0; i < URL.Op.Num(); i++)
				Ar.Logf(TEXT("     Option %i: %s"), i, *URL.Op(i));
			Ar.Logf(TEXT("       Portal: %s"), *URL.Portal);
			Ar.Logf(TEXT("       String: '%s'"), *URL.String());
		}
		else
			Ar.Logf(TEXT("BAD URL"));
		return 1;
	}
	return 0;
	unguard;
}
