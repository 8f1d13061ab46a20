// The world's and the options' console commands: the animation rate, the war state, the
// effect projector counter, the traced monster, the name option, sound and music, the
// game time and its blending, and the fog ratio.
#include "NetExecCommands.h"

#include "Net/ZorConsoleFlags.h"
#include "Net/ZorNetSession.h"
#include "Player/AClientController.h"
#include "World/AEnvironment.h"
#include "World/AGameManager.h"
#include "PresenceCallbacks.h"

INT GWarState = 0;
INT GProbeMob = 0;
INT GEffectProjectorCount = 0;

namespace
{
	// The controller's flag of a muted sound.
	constexpr INT SoundMutedBit = 0x40;
	constexpr FLOAT TimeCommandBlendSeconds = 5.f;

	UClientOption* OptionsOf(const FNetCommand* Command)
	{
		UEngine* Engine = Command->Interface->Engine;
		return Engine ? Engine->ClientOption : nullptr;
	}

	INT IntegerOption(UClientOption* Options, const TCHAR* Name)
	{
		INT Value = 0;
		Options->GetOption(Name, Value);
		return Value;
	}

	// The game manager's environment, or null.
	AEnvironment* EnvironmentOf(const FNetCommand* Command)
	{
		AGameManager* Manager = NetExec::GameManagerOf(Command);
		return Manager ? Manager->Environment : nullptr;
	}

	// No argument, or one of 0 or less, gives 1.0.
	void GodAnimRate(FNetCommand*, const TCHAR* Args, FOutputDevice&)
	{
		const FLOAT Rate = *Args ? appAtof(Args) : 0.f;
		GDeveloperAnimRate = Rate > 0.f ? Rate : 1.f;
	}

	void WarState(FNetCommand*, const TCHAR*, FOutputDevice&)
	{
		GWarState = !GWarState;
	}

	void IncreaseEffectProjector(FNetCommand*, const TCHAR*, FOutputDevice&)
	{
		GEffectProjectorCount++;
	}

	void DecreaseEffectProjector(FNetCommand*, const TCHAR*, FOutputDevice&)
	{
		GEffectProjectorCount--;
	}

	void GetEffectProjector(FNetCommand*, const TCHAR*, FOutputDevice& Ar)
	{
		Ar.Logf(TEXT("%d"), GEffectProjectorCount);
	}

	void ProbeMob(FNetCommand*, const TCHAR* Args, FOutputDevice&)
	{
		GProbeMob = appAtoi(Args);
	}

	void NameDisplayChange(FNetCommand* Command, const TCHAR*, FOutputDevice&)
	{
		if (UClientOption* Options = OptionsOf(Command))
		{
			Options->ToggleOption(TEXT("ShowNameAlways"), 0);
			Options->Save(nullptr);
		}
	}

	// With an argument the sound goes off, else it flips; without an audio device it is
	// off. The controller's mute flag follows.
	void Sound(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		UClientOption* Options = OptionsOf(Command);
		if (!Options)
			return;
		if (*Args)
			Options->SetOption(TEXT("ListenSound"), 0, 0);
		else
			Options->ToggleOption(TEXT("ListenSound"), 0);
		if (!Command->Interface->Engine->Audio)
			Options->SetOption(TEXT("ListenSound"), 0, 0);
		AClientController* Controller = NetExec::ControllerOf(Command);
		if (!Controller)
			return;
		if (IntegerOption(Options, TEXT("ListenSound")))
			Controller->SoundFlags &= ~SoundMutedBit;
		else
			Controller->SoundFlags |= SoundMutedBit;
	}

	// The hour's music again while ListenMusic is on, else silence.
	void Music(FNetCommand* Command, const TCHAR*, FOutputDevice&)
	{
		UClientOption* Options = OptionsOf(Command);
		AGameManager* Manager = NetExec::GameManagerOf(Command);
		if (!Options || !Manager || !Manager->MusicPlayer)
			return;
		if (!IntegerOption(Options, TEXT("ListenMusic")))
		{
			Manager->MusicPlayer->StopMusic();
			return;
		}
		if (!Manager->Environment)
			return;
		Manager->MusicPlayer->CurrentSong.Empty();
		Manager->MusicPlayer->PlayMusic(Manager->Environment->Hour);
	}

	void Jukebox(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		AGameManager* Manager = NetExec::GameManagerOf(Command);
		if (!ParseCommand(&Args, TEXT("SELECT")) || !Manager || !Manager->MusicPlayer || !Manager->Environment)
			return;
		Manager->MusicPlayer->PlayMusic(Manager->Environment->Hour);
	}

	void Time(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		AEnvironment* Environment = EnvironmentOf(Command);
		if (!Environment)
			return;
		const INT GameTime = appAtoi(Args);
		Environment->BlendTime = TimeCommandBlendSeconds;
		Environment->SetGameTime(GameTime);
		if (AClientController* Controller = NetExec::ControllerOf(Command))
			Controller->eventSpawnLenzFlare(GameTime);
	}

	// 0 stops the game time, any other value lets it run, none flips it.
	void UpdateTime(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		AGameManager* Manager = NetExec::GameManagerOf(Command);
		if (!Manager || !Manager->Environment)
			return;
		if (*Args)
			Manager->bNoTimeUpdate = appAtoi(Args) == 0;
		else
			Manager->bNoTimeUpdate = !Manager->bNoTimeUpdate;
	}

	void BlendingTime(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		if (AEnvironment* Environment = EnvironmentOf(Command))
			Environment->BlendTime = appAtof(Args);
	}

	// Stored only; the next load or apply uses it.
	void FogRatio(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		if (UClientOption* Options = OptionsOf(Command))
			Options->SetOption(TEXT("FogRatio"), (FLOAT)appAtof(Args), 0);
	}

	const TConsoleCommand<FNetCommand> WorldCommands[] = {
		{TEXT("GodAnimRate"), &GodAnimRate},
		{TEXT("WarState"), &WarState},
		{TEXT("IncreaseEffectProjector"), &IncreaseEffectProjector},
		{TEXT("DecreaseEffectProjector"), &DecreaseEffectProjector},
		{TEXT("GetEffectProjector"), &GetEffectProjector},
		{TEXT("PROBEMOB"), &ProbeMob},
		{TEXT("NameDisplayChange"), &NameDisplayChange},
		{TEXT("SOUND"), &Sound},
		{TEXT("MUSIC"), &Music},
		{TEXT("JUKEBOX"), &Jukebox},
		{TEXT("TIME"), &Time},
		{TEXT("UPDATETIME"), &UpdateTime},
		{TEXT("BLENDINGTIME"), &BlendingTime},
		{TEXT("FOGRATIO"), &FogRatio},
	};
}

AGameManager* NetExec::GameManagerOf(const FNetCommand* Command)
{
	return ZOR_DriverGameManager(Command->Interface);
}

AClientController* NetExec::ControllerOf(const FNetCommand* Command)
{
	return Command->Interface->LookUpController();
}

UBOOL NetExec::RunWorldCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar)
{
	return ZOR_RunCommandTable(WorldCommands, &Command, Cmd, Ar);
}
