// The developer aids of the console: the name plates' debug flags, name table entries,
// the animation test, attachment axes, guard stone states, the terrain height under the
// pawn, and the controller's stun, shake, sound and pet events.
#include "NetExecCommands.h"

#include "Net/ZorConsoleFlags.h"
#include "Player/AClientController.h"
#include "Startup/ZorEventNames.h"
#include "World/AAttachment.h"
#include "World/ACharacter.h"
#include "World/AModelServerInfos.h"

INT GNamePlateShowId = 0;
INT GNamePlateShowPos = 0;
INT GNamePlateShowLevel = 0;
INT GNamePlateShowAnim = 0;

namespace
{
	constexpr FLOAT HeightProbeReach = 1000.f;
	// A terrain's local height: its middle, and the world units of one step.
	constexpr FLOAT TerrainHeightMiddle = 32767.f;
	constexpr FLOAT TerrainHeightScale = 0.546875f;
	constexpr INT GuardStoneStates = 3;
	// SetDamage's kind of a stun.
	constexpr BYTE StunDamageKind = 3;

	// DEBUG ID | POS | LEVEL | ANIM toggles that flag; ON sets all four, OFF clears them.
	void Debug(FNetCommand*, const TCHAR* Args, FOutputDevice&)
	{
		struct FFlagWord
		{
			const TCHAR* Word;
			INT* Flag;
		};
		const FFlagWord Flags[] = {
			{TEXT("ID"), &GNamePlateShowId},
			{TEXT("POS"), &GNamePlateShowPos},
			{TEXT("LEVEL"), &GNamePlateShowLevel},
			{TEXT("ANIM"), &GNamePlateShowAnim},
		};
		for (const FFlagWord& Each : Flags)
			if (ParseCommand(&Args, Each.Word))
			{
				*Each.Flag = !*Each.Flag;
				return;
			}
		const INT bOn = ParseCommand(&Args, TEXT("ON"));
		if (!bOn && !ParseCommand(&Args, TEXT("OFF")))
			return;
		for (const FFlagWord& Each : Flags)
			*Each.Flag = bOn;
	}

	// Only in the developer console mode.
	void DeleteNameEntry(FNetCommand*, const TCHAR* Args, FOutputDevice&)
	{
		if (!GIsHacked || !*Args)
			return;
		const FName Name(Args, FNAME_Find);
		if (Name != NAME_None && !Name.HasNumber())
			FName::DeleteEntry(Name.GetIndex());
	}

	void ActionEdit(FNetCommand*, const TCHAR* Args, FOutputDevice&)
	{
		GTestAction = *Args ? appAtoi(Args) : !GTestAction;
	}

	void AttachmentAxis(FNetCommand*, const TCHAR*, FOutputDevice&)
	{
		GShowAttachmentAxes = !GShowAttachmentAxes;
	}

	// Every guard stone's state moves on 1, 2, 3, 1, ...; its pawn wears it. The records
	// are taken first, as the pawns' events may change the map.
	void ChangeGuardStone(FNetCommand*, const TCHAR*, FOutputDevice&)
	{
		TArray<AServerInfo*> Records;
		GServerInfoMap.GenerateValueArray(Records);
		TArray<FObjectHandle> Stones;
		for (AServerInfo* Record : Records)
			if (Cast<AGuardStoneServerInfo>(Record))
				Stones.AddItem(Record->GetHandle());
		for (const FObjectHandle& Handle : Stones)
		{
			AGuardStoneServerInfo* Stone = Handle.Get<AGuardStoneServerInfo>();
			if (!Stone || Stone->bDeleteMe)
				continue;
			Stone->WarState = Stone->WarState % GuardStoneStates + 1;
			if (AGuardStone* Pawn = Stone->GetStonePawn())
			{
				Pawn->SetSkin(Stone->WarState);
				Pawn->eventGuardStoneChange();
			}
		}
	}

	// The terrain under the pawn, from 1000 above to 1000 below it.
	void GetHeightMap(FNetCommand* Command, const TCHAR*, FOutputDevice&)
	{
		AClientController* Controller = NetExec::ControllerOf(Command);
		APawn* Pawn = Controller ? Controller->Pawn : nullptr;
		if (!Pawn || !Pawn->XLevel)
			return;
		const FVector Location = Pawn->Location;
		FCheckResult Hit;
		const FVector Start(Location.X, Location.Y, Location.Z + HeightProbeReach);
		const FVector End(Location.X, Location.Y, Location.Z - HeightProbeReach);
		if (Pawn->XLevel->SingleLineCheck(Hit, Pawn, End, Start, TRACE_World))
			return;
		const ATerrainInfo* Terrain = Cast<ATerrainInfo>(Hit.Actor);
		if (!Terrain)
			return;
		const FLOAT TerrainZ = Terrain->Location.Z;
		const FLOAT LocalZ = Hit.Location.Z - TerrainZ;
		GLog->Logf(TEXT("=====> Local %f    ByProcess %f    TerrainLocation %f"), Location.Z,
			(LocalZ - TerrainHeightMiddle) * TerrainHeightScale + TerrainZ, TerrainZ);
	}

	void Stun(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		AClientController* Controller = NetExec::ControllerOf(Command);
		if (!Controller)
			return;
		if (appAtoi(Args))
		{
			Controller->eventNetRecv_StartStun(1);
			Controller->eventSetDamage(Controller->Pawn, 0, StunDamageKind);
		}
		else
			Controller->eventNetRecv_FinishStun(1);
	}

	void Shake(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		AClientController* Controller = NetExec::ControllerOf(Command);
		if (!Controller)
			return;
		switch (appAtoi(Args))
		{
		case 1:
			Controller->eventCameraShake(0.f, 4.f, 0.f, 5);
			break;
		case 2:
			Controller->eventCameraShake(0.f, 0.f, 20.f, 5);
			break;
		default:
			Controller->eventCameraShake(20.f, 0.f, 0.f, 5);
		}
	}

	void PlaySound(FNetCommand* Command, const TCHAR*, FOutputDevice&)
	{
		if (AClientController* Controller = NetExec::ControllerOf(Command))
			Controller->eventNetRecv_PlaySound(FString(TEXT("GMchat")));
	}

	void PetTest(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		if (AClientController* Controller = NetExec::ControllerOf(Command))
			Controller->eventPetTest(FString(Args));
	}

	void PetAction(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		if (AClientController* Controller = NetExec::ControllerOf(Command))
			Controller->eventPetAction(FString(Args));
	}

	// Runs, yet leaves the command to whoever asks next.
	void PetPos(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		if (AClientController* Controller = NetExec::ControllerOf(Command))
			Controller->eventPetPosition(appAtoi(Args));
		Command->Result = 0;
	}

	const TConsoleCommand<FNetCommand> DeveloperCommands[] = {
		{TEXT("DEBUG"), &Debug},
		{TEXT("DeleteNameEntry"), &DeleteNameEntry},
		{TEXT("ActionEdit"), &ActionEdit},
		{TEXT("AttachmentAxis"), &AttachmentAxis},
		{TEXT("ChangeGuardStone"), &ChangeGuardStone},
		{TEXT("GetHeightMap"), &GetHeightMap},
		{TEXT("Stun"), &Stun},
		{TEXT("SHAKE"), &Shake},
		{TEXT("PLAYSOUND"), &PlaySound},
		{TEXT("PETTEST"), &PetTest},
		{TEXT("PETACTION"), &PetAction},
		{TEXT("PetPos"), &PetPos},
	};
}

UBOOL NetExec::RunDeveloperCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar)
{
	return ZOR_RunCommandTable(DeveloperCommands, &Command, Cmd, Ar);
}
