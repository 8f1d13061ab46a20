// Resumable level serialisation: the level base, the level and the model read in small
// steps for the per-cell loader, exactly what their Serialize reads; and the game's level
// post-load.
#include "Engine.h"

enum
{
	ACTORS_PER_STEP = 50, // actor references one step of the level base reads
};

namespace
{
	// The level base's steps run 0, 1, 3, 2.
	enum ELevelBaseStep
	{
		LEVELBASE_Object = 0,
		LEVELBASE_ListHeader = 1,
		LEVELBASE_URL = 2,
		LEVELBASE_ActorRefs = 3,
	};

	enum ELevelStep
	{
		LEVEL_AllocateChild = 0,
		LEVEL_Base = 1,
		LEVEL_FreeChild = 2,
		LEVEL_ModelAndTime = 3,
		LEVEL_TextAndTravel = 4,
	};

	UBOOL IsDone(FStateLink* Link)
	{
		return Link->Step == ZOR_SERIALIZE_DONE;
	}
}

INT ULevelBase::ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y)
{
	guard(ULevelBase::ZOR_Serialize);
	(void)X;
	(void)Y;
	switch (Link->Step)
	{
	case LEVELBASE_Object:
		UObject::Serialize(Ar);
		Link->Step = LEVELBASE_ListHeader;
		return 0;
	case LEVELBASE_ListHeader:
		NextSerialActor = 0;
		Link->Step = SerializeActorListHeader(Ar) ? LEVELBASE_URL : LEVELBASE_ActorRefs;
		return 0;
	case LEVELBASE_ActorRefs:
		SerializeActorRefs(Ar, NextSerialActor, NextSerialActor + ACTORS_PER_STEP);
		NextSerialActor += ACTORS_PER_STEP;
		if (NextSerialActor >= Actors.Num())
		{
			NextSerialActor = Actors.Num();
			Link->Step = LEVELBASE_URL;
		}
		return 0;
	case LEVELBASE_URL:
		SerializeURLAndDrivers(Ar);
		Link->Step = ZOR_SERIALIZE_DONE;
		return 1;
	default:
		return IsDone(Link);
	}
	unguard;
}

INT ULevel::ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y)
{
	guard(ULevel::ZOR_Serialize);
	switch (Link->Step)
	{
	case LEVEL_AllocateChild:
	case LEVEL_Base:
		// The level base's part keeps its own steps in the child link.
		if (!Link->Child)
			Link->Child = new FStateLink;
		Link->Step = LEVEL_Base;
		if (ULevelBase::ZOR_Serialize(Ar, Link->Child, X, Y))
			Link->Step = LEVEL_FreeChild;
		return 0;
	case LEVEL_FreeChild:
		ZOR_FreeStateLinkChild(*Link);
		Link->Step = LEVEL_ModelAndTime;
		return 0;
	case LEVEL_ModelAndTime:
		SerializeModelAndTime(Ar);
		Link->Step = LEVEL_TextAndTravel;
		return 0;
	case LEVEL_TextAndTravel:
		SerializeTextAndTravel(Ar);
		if (appIsZorCell(X, Y))
			UObject::GDynamicObjLoadInfo[X][Y].SecondObject = Model;
		Link->Step = ZOR_SERIALIZE_DONE;
		return 1;
	default:
		return IsDone(Link);
	}
	unguard;
}

INT UModel::ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y)
{
	guard(UModel::ZOR_Serialize);
	(void)X;
	(void)Y;
	if (Link->Step < 0 || Link->Step >= MODEL_SERIAL_ITEMS)
		return IsDone(Link);
	SerializeItem(Ar, Link->Step);
	Link->Step = Link->Step + 1 < MODEL_SERIAL_ITEMS ? Link->Step + 1 : ZOR_SERIALIZE_DONE;
	return 0;
	unguard;
}

void ULevel::PostLoad()
{
	guard(ULevel::PostLoad);
	UObject::PostLoad();
	// The actors of the level's package belong to it, except the local player's controller.
	for (TObjectIterator<AActor> It; It; ++It)
	{
		AActor* Actor = *It;
		if (Actor->GetOuter() != GetOuter())
			continue;
		APlayerController* Player = Cast<APlayerController>(Actor);
		if (!Player || !(Player->ShowFlags & 0x100))
			Actor->XLevel = this;
	}
	for (INT i = 0; i < Actors.Num(); i++)
		if (AActor* Actor = Actors(i); Actor && Actor->IsValid())
		{
			Actor->LevelIndex = i;
			Actor->UpdateRenderData();
		}
	try
	{
		UpdateTerrainArrays();
	}
	catch (...)
	{
		GLog->Log(TEXT("Fatal Error in UpdateTerrainArrays ULevel::PostLoad"));
	}
	unguard;
}
