#include "HeadlessWorld.h"
#include "Session/SessionEvents.h"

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

	// The own controller (the actor of the engine's first viewport) and the game manager of its
	// level; null for another controller or a level without one.
	AGameManager* OwnGameManager(UObject* Self, AClientController*& Controller)
	{
		Controller = Cast<AClientController>(Self);
		UGameEngine* Engine = GGameEngine;
		if (!Controller || !Engine || !Engine->Client || !Engine->Client->Viewports.Num()
			|| Engine->Client->Viewports(0)->Actor != Controller)
			return nullptr;
		return ZorGameManager(Controller->XLevel);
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

	void OnSerialize(UObject* Self)
	{
		AClientController* Controller = nullptr;
		if (AGameManager* Game = OwnGameManager(Self, Controller))
		{
			FillScriptFields(Game, Controller, Controller->XLevel);
			UObject::LoadPackage(nullptr, SkyPackage, LOAD_None);
		}
	}

	// The game manager whose start was logged.
	FObjectHandle GActiveGame;

	void OnUpdateMatchInfo(UObject* Self)
	{
		AClientController* Controller = nullptr;
		AGameManager* Game = OwnGameManager(Self, Controller);
		if (!Game)
			return;
		AppendEnchantments(Game);
		if (GActiveGame.Get() == Game)
			return;
		GActiveGame = FObjectHandle(Game);
		APlayerServerInfo* Record = Controller->PSI;
		GLog->Logf(TEXT("Active: own player %s, game %s, environment %s"), Record ? *Record->PlayerName : TEXT("none"),
			Game->GetClass()->GetName(), Game->Environment ? Game->Environment->GetName() : TEXT("none"));
	}
}

AGameManager* ZorGameManager(ULevel* Level)
{
	ALevelInfo* Info = Level ? Level->GetLevelInfo() : nullptr;
	return Info ? Cast<AGameManager>(Info->Game) : nullptr;
}

void ZorAttachHeadlessWorldScripts()
{
	ZorSetHostEventFunction(ZORVANTHA_OnSerialize, OnSerialize);
	ZorSetHostEventFunction(ZORVANTHA_UpdateMatchInfo, OnUpdateMatchInfo);
}

void ZorEndHeadlessWorld(UGameEngine* Engine)
{
	guard(ZorEndHeadlessWorld);
	ULevel* Level = Engine->GLevel;
	AGameManager* Game = Level ? ZorGameManager(Level) : nullptr;
	if (!Game || !Game->XLevel)
		return;
	// The player leaves the world: the play context goes to the server while the manager lives
	// (the interface's Exit, which comes later, then finds no world to save).
	if (GNetInterface)
		GNetInterface->SavePlayContext();
	Level->GetLevelInfo()->Game = nullptr;
	if (Engine->ClientNetDriver && Engine->ClientNetDriver->GameInfo == Game)
		Engine->ClientNetDriver->GameInfo = nullptr;
	ULevel* Owner = Game->XLevel;
	Owner->DestroyActor(Game, 1);
	Owner->ForgetDestroyed(Game);
	UObject::ZOR_UnloadObject(Game);
	unguard;
}
