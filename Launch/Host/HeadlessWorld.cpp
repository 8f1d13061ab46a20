#include "HeadlessWorld.h"

#include "Zorvantha.h"

namespace
{
	// The item effects the scripts enter in GItemFxTable: effect name, class path.
	struct FItemFxRow
	{
		const TCHAR* Name;
		const TCHAR* Class;
	};
	const FItemFxRow GItemFxRows[] = {
		{TEXT("DragonGauntlet_BasicDamage10_HM"), TEXT("SpecialFx.DragonGauntlet_BasicDamage10_HM")},
		{TEXT("VastStaff_SSkillDamage11"), TEXT("SpecialFx.VastStaff_SSkillDamage11")},
	};

	// The enchantments the data file gives: name and the flags that matter here.
	struct FEnchantRow
	{
		const TCHAR* Name;
		UBOOL bShowEffect;
		UBOOL bShowInfo;
		UBOOL bShowIcon;
		UBOOL bHPGauge;
		INT GaugeType;
	};
	const FEnchantRow GEnchantRows[] = {
		{TEXT("Burn"), 1, 0, 1, 1, 0},
		{TEXT("SpeedScroll"), 1, 0, 1, 0, 0},
	};

	// The skill book the scripts keep.
	const TCHAR* const SkillBookName = TEXT("HeadlessSkills");

	// The map's sky, which the environment's colour modifiers live in.
	const TCHAR* const SkyPackage = TEXT("Bervold-Sky");

	struct FWorldState
	{
		FObjectHandle OwnRecord;
		UBOOL bActive = 0;
	};
	FWorldState GWorld;

	UZorNetInterface* GameInterface(UGameEngine* Engine)
	{
		return Engine->ClientNetDriver ? Cast<UZorNetInterface>(Engine->ClientNetDriver->Interface) : nullptr;
	}

	AClientController* OwnController(UGameEngine* Engine)
	{
		if (!Engine->Client || !Engine->Client->Viewports.Num())
			return nullptr;
		return Cast<AClientController>(Engine->Client->Viewports(0)->Actor);
	}

	UBOOL WorldLoaded(UGameEngine* Engine)
	{
		return Engine->GLevel && !GIsLoadingMap && OwnController(Engine) != nullptr;
	}

	// The level's environments, in the order of their object names.
	TArray<AEnvironment*> LevelEnvironments(ULevel* Level)
	{
		TArray<AEnvironment*> Found;
		for (AActor* Actor : Level->Actors)
			if (AEnvironment* Environment = Cast<AEnvironment>(Actor))
				if (!Environment->bDeleteMe)
				{
					INT At = 0;
					while (At < Found.Num() && appStricmp(Found(At)->GetName(), Environment->GetName()) < 0)
						At++;
					Found.InsertItem(Environment, At);
				}
		return Found;
	}

	AMusicPlayer* LevelMusicPlayer(ULevel* Level)
	{
		for (AActor* Actor : Level->Actors)
			if (AMusicPlayer* Music = Cast<AMusicPlayer>(Actor))
				if (!Music->bDeleteMe)
					return Music;
		return nullptr;
	}

	void FillItemEffects()
	{
		if (!GItemFxTable)
			return;
		GItemFxTable->FxTypes.Empty();
		for (const FItemFxRow& Row : GItemFxRows)
		{
			UClass* Class =
				UObject::StaticLoadClass(AActor::StaticClass(), nullptr, Row.Class, nullptr, LOAD_NoWarn, nullptr);
			if (!Class)
			{
				GLog->Logf(TEXT("No item effect class %s"), Row.Class);
				continue;
			}
			FItemFxType Entry;
			Entry.Name = Row.Name;
			Entry.Value = Class;
			GItemFxTable->FxTypes.AddItem(Entry);
		}
	}

	// What the scripts fill before Init.
	void FillScriptFields(AGameManager* Game, AClientController* Controller, ULevel* Level)
	{
		Game->PlayerOwner = Controller;
		Game->Environments = LevelEnvironments(Level);
		Game->MusicPlayer = LevelMusicPlayer(Level);
		if (!Game->SkillBooks.Num())
		{
			USkillBook* Book = ConstructObject<USkillBook>(USkillBook::StaticClass(), Game->GetOuter());
			Book->BookName = SkillBookName;
			Game->SkillBooks.AddItem(Book);
		}
		FillItemEffects();
	}

	// What the enchantment data file would give the table Init made.
	void AppendEnchantments(AGameManager* Game)
	{
		if (!Game->EnchantTable)
			return;
		for (const FEnchantRow& Row : GEnchantRows)
		{
			if (Game->EnchantTable->Find(FName(Row.Name)))
				continue;
			UEnchantInfo* Info = ConstructObject<UEnchantInfo>(UEnchantInfo::StaticClass(), Game->EnchantTable);
			Info->Name = FName(Row.Name);
			Info->bShowEffect = Row.bShowEffect;
			Info->bShowInfo = Row.bShowInfo;
			Info->bShowIcon = Row.bShowIcon;
			Info->bHPGauge = Row.bHPGauge;
			Info->GaugeType = Row.GaugeType;
			Game->EnchantTable->Enchants.AddItem(Info);
		}
	}

	// The own pawn at the start vector, on the ground, as the activation puts it.
	void PlaceOwnPawn(AGameManager* Game, APawn* Pawn, FVector Start)
	{
		if (Start.Z < -20000.f)
			Start.Z = 0.f;
		UBOOL bFound;
		if (Start.Z == 0.f)
			bFound = Game->FindSpot(Pawn, Start);
		else if (!(bFound = Game->FindSpot(nullptr, Start)))
			Start.Z = 10000.f;
		if (bFound)
			Start.Z += Pawn->CollisionHeight;
		GLog->Logf(TEXT("start.z found = %lf"), (DOUBLE)Start.Z);
		if (Pawn->XLevel)
			Pawn->XLevel->FarMoveActor(Pawn, Start);
	}
}

void ZorActivateWorld(ULevel* Level, AClientController* Controller, UZorNetInterface* Interface)
{
	guard(ZorActivateWorld);
	check(Level);
	check(Controller);
	APlayerServerInfo* Record = GWorld.OwnRecord.Get<APlayerServerInfo>();
	if (Record && Record->bDeleteMe)
		Record = nullptr;
	Controller->PSI = Record;
	if (Record)
	{
		Record->Owner = Controller;
		if (Interface)
			Interface->PlayerInfo = Record;
	}
	Controller->eventOnSerialize();

	AGameManager* Game = ZorGameManager(Level);
	AGameInfo* Info = Level->GetLevelInfo() ? Level->GetLevelInfo()->Game : nullptr;
	if (!Game)
	{
		GLog->Logf(TEXT("Active: own player %s, game %s, no game manager"), Record ? *Record->PlayerName : TEXT("none"),
			Info ? Info->GetClass()->GetName() : TEXT("none"));
		return;
	}
	FillScriptFields(Game, Controller, Level);
	Game->Init();
	AppendEnchantments(Game);
	if (Game->Environment)
	{
		UObject::LoadPackage(nullptr, SkyPackage, LOAD_None);
		Game->Environment->InitEnvironment(0);
	}
	if (Controller->Pawn)
		PlaceOwnPawn(Game, Controller->Pawn, Interface ? Interface->GetStartVector() : Controller->Pawn->Location);
	Game->CBStartGame();
	GLog->Logf(TEXT("Active: own player %s, game %s, environment %s"), Record ? *Record->PlayerName : TEXT("none"),
		Game->GetClass()->GetName(), Game->Environment ? Game->Environment->GetName() : TEXT("none"));
	unguard;
}

AGameManager* ZorGameManager(ULevel* Level)
{
	ALevelInfo* Info = Level ? Level->GetLevelInfo() : nullptr;
	return Info ? Cast<AGameManager>(Info->Game) : nullptr;
}

APlayerServerInfo* ZorTakeOwnRecord(ULevel* Level, const AppData* Body)
{
	guard(ZorTakeOwnRecord);
	check(Level);
	UGameEngine* Engine = GGameEngine && GGameEngine->GLevel == Level ? GGameEngine : nullptr;
	APlayerServerInfo* Record = GWorld.OwnRecord.Get<APlayerServerInfo>();
	if (!Record || Record->bDeleteMe)
	{
		Record = Cast<APlayerServerInfo>(Level->SpawnActor(APlayerServerInfo::StaticClass()));
		if (!Record)
			return nullptr;
		GWorld.OwnRecord = FObjectHandle(Record);
	}
	InPMsg Msg(Body);
	Record->SerializeFrom(&Msg);
	if (UZorNetInterface* Interface = Engine ? GameInterface(Engine) : nullptr)
		Record->ServerLocation = Interface->GetStartVector();
	GLog->Logf(TEXT("Own record %s %s %s"), *Record->PlayerName, *Record->Race,
		Record->bIsMale ? TEXT("male") : TEXT("female"));
	if (Engine)
		ZorActivateHeadlessWorld(Engine);
	return Record;
	unguard;
}

UBOOL ZorActivateHeadlessWorld(UGameEngine* Engine)
{
	if (GWorld.bActive || !Engine || !WorldLoaded(Engine))
		return 0;
	GWorld.bActive = 1;
	ZorActivateWorld(Engine->GLevel, OwnController(Engine), GameInterface(Engine));
	return 1;
}

UBOOL ZorHeadlessWorldActive()
{
	return GWorld.bActive;
}

void ZorEndHeadlessWorld(UGameEngine* Engine)
{
	guard(ZorEndHeadlessWorld);
	ZorResetHeadlessWorld();
	ULevel* Level = Engine->GLevel;
	AGameManager* Game = Level ? ZorGameManager(Level) : nullptr;
	if (!Game || !Game->XLevel)
		return;
	Level->GetLevelInfo()->Game = nullptr;
	if (Engine->ClientNetDriver && Engine->ClientNetDriver->GameInfo == Game)
		Engine->ClientNetDriver->GameInfo = nullptr;
	ULevel* Owner = Game->XLevel;
	Owner->DestroyActor(Game, 1);
	Owner->ForgetDestroyed(Game);
	UObject::ZOR_UnloadObject(Game);
	unguard;
}

void ZorResetHeadlessWorld()
{
	GWorld = FWorldState();
}
