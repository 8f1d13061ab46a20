// The model records and the wire forms of their bodies.
#include "World/AModelServerInfos.h"

#include "Net/UnZorNetUtil.h"
#include "World/ACharacter.h"

IMPLEMENT_CLASS(AMonsterServerInfo)
IMPLEMENT_CLASS(ANpcServerInfo)
IMPLEMENT_CLASS(AGuardStoneServerInfo)
IMPLEMENT_CLASS(AMatchStoneServerInfo)
IMPLEMENT_CLASS(APetServerInfo)

namespace
{
	template <class T>
	T* LivePawn(const FObjectHandle& Handle)
	{
		// The handle may no longer resolve, and a pawn already marked for deletion may still do
		// so; both cases give null.
		T* Pawn = Handle.Get<T>();
		return Pawn && !Pawn->bDeleteMe ? Pawn : nullptr;
	}

	// Z of the server location, sent as an integer.
	FLOAT ReadHeight(InPMsg* Msg)
	{
		return (FLOAT)Msg->ReadInt();
	}
}

void AMonsterServerInfo::SerializeFrom(InPMsg* Msg)
{
	guard(AMonsterServerInfo::SerializeFrom);
	check(Msg);
	// Each read advances the message, so the order of these statements is the wire format and must
	// not change. Only Z of the location is set here; X and Y keep their values.
	MonsterByte = Msg->ReadByte();
	ModelName = Msg->ReadName();
	DisplayName = Msg->ReadText();
	Skin = Msg->ReadInt();
	Scale = Msg->ReadFloat();
	ServerLocation.Z = ReadHeight(Msg);
	Level = Msg->ReadInt();
	Enchants.Empty();
	// The entry count is read first, as the argument. The list was emptied before, so filling the
	// same record twice does not pile up enchants.
	Msg->ReadEntries(Msg->ReadInt(), [&](INT) { Enchants.AddItem(Msg->ReadText()); });
	// This model gets one more enchant, placed after those from the message. The comparison is
	// case-sensitive.
	if (appStrcmp(*ModelName, TEXT("DeathLine")) == 0)
		Enchants.AddItem(FString(TEXT("Monster_DeathLine")));
	unguard;
}

void ANpcServerInfo::SerializeFrom(InPMsg* Msg)
{
	guard(ANpcServerInfo::SerializeFrom);
	check(Msg);
	NpcByte1 = Msg->ReadByte();
	NpcByte2 = Msg->ReadByte();
	ModelName = Msg->ReadName();
	DisplayName = Msg->ReadText();
	// The height comes before the text and the scale last, unlike the monster body, where the
	// scale precedes the height.
	ServerLocation.Z = ReadHeight(Msg);
	NpcText = Msg->ReadText();
	Scale = Msg->ReadFloat();
	unguard;
}

AGuardStone* AGuardStoneServerInfo::GetStonePawn() const
{
	return LivePawn<AGuardStone>(StonePawn);
}

void AGuardStoneServerInfo::SetStonePawn(AGuardStone* Pawn)
{
	// A handle is kept instead of a pointer, so GetStonePawn can give null once the pawn is gone.
	StonePawn = FObjectHandle(Pawn);
}

void AGuardStoneServerInfo::SerializeFrom(InPMsg* Msg)
{
	guard(AGuardStoneServerInfo::SerializeFrom);
	check(Msg);
	// Stone bodies send the display name before the model name, the reverse of monsters and NPCs.
	DisplayName = Msg->ReadText();
	ModelName = Msg->ReadName();
	ServerLocation.Z = ReadHeight(Msg);
	WarState = Msg->ReadInt();
	OwnerClan = Msg->ReadText();
	Gauge = Msg->ReadInt();
	GaugeMax = Msg->ReadInt();
	unguard;
}

AMatchStone* AMatchStoneServerInfo::GetStonePawn() const
{
	return LivePawn<AMatchStone>(StonePawn);
}

void AMatchStoneServerInfo::SetStonePawn(AMatchStone* Pawn)
{
	StonePawn = FObjectHandle(Pawn);
}

void AMatchStoneServerInfo::SerializeFrom(InPMsg* Msg)
{
	guard(AMatchStoneServerInfo::SerializeFrom);
	check(Msg);
	DisplayName = Msg->ReadText();
	ModelName = Msg->ReadName();
	ServerLocation.Z = ReadHeight(Msg);
	StoneText = Msg->ReadText();
	MatchTeam = Msg->ReadText();
	TeamTitle = Msg->ReadText();
	Gauge = Msg->ReadInt();
	GaugeMax = Msg->ReadInt();
	unguard;
}

FString PetModelOfKind(const FString& Kind)
{
	// Kinds in which "Puppy" is found share one model: "Puppy2" gives "Puppy", while "Cat" is
	// returned unchanged.
	return appStrfind(*Kind, TEXT("Puppy")) ? FString(TEXT("Puppy")) : Kind;
}

INT& APetServerInfo::PetValue(INT Index)
{
	check(Index >= 0 && Index < PET_VALUE_COUNT);
	// One index runs across both arrays: PET_VALUES_BEFORE_FLAG itself maps to element 0 of the
	// second. The returned reference lets SerializeFrom write through it.
	return Index < PET_VALUES_BEFORE_FLAG ? PetValuesBeforeFlag[Index]
										  : PetValuesAfterFlag[Index - PET_VALUES_BEFORE_FLAG];
}

void APetServerInfo::SerializeFrom(InPMsg* Msg)
{
	guard(APetServerInfo::SerializeFrom);
	check(Msg);
	PetKind = Msg->ReadText();
	// The model is not sent; it is derived from the kind just read.
	PetModel = PetModelOfKind(PetKind);
	PetText1 = Msg->ReadText();
	// The values arrive in three runs: 0 to 2 before the flag, 3 to 6 after it, and from 7 on
	// after PetText2. Moving a bound shifts every later read.
	for (INT i = 0; i < 3; i++)
		PetValue(i) = Msg->ReadInt();
	bPetFlag = Msg->ReadBool();
	for (INT i = 3; i < 7; i++)
		PetValue(i) = Msg->ReadInt();
	PetText2 = Msg->ReadText();
	for (INT i = 7; i < PET_VALUE_COUNT; i++)
		PetValue(i) = Msg->ReadInt();
	unguard;
}
