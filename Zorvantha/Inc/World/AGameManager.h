// The game info of the game's levels, and the game manager of the world levels: it
// spawns the pawns of the records the servers announce, binds and ticks the environment,
// applies game time, music and enchantments, and hands the own player's set-up over when
// play starts.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

struct InPMsg;
class AHero;
class ACreature;
class AAttachment;
class AClientController;
class AEnvironment;
class AMusicPlayer;
class USkill;
class USkillBook;
class USecondSkillBook;
class UEnchantTable;
class UEnchantIconTable;
class UEnchantInfo;
class APlayerServerInfo;
class AModelServerInfo;
class UZorvanthaItem;

// The region type of a map cell; it chooses the environment.
enum EZorvanthaMapType : BYTE
{
	ZMT_Type0 = 0,
	ZMT_Type1 = 1,
	ZMT_Type3 = 3,
	ZMT_Type5 = 5,
};

class ZORVANTHA_API AZorvanthaGameInfo : public AGameInfo
{
	DECLARE_CLASS(AZorvanthaGameInfo, AGameInfo, CLASS_Config, Zorvantha)

public:
	AZorvanthaGameInfo() = default;

	INT GameInfoValue1 = 0;
	FString GameInfoText2;
};

class ZORVANTHA_API AGameManager : public AZorvanthaGameInfo
{
	DECLARE_CLASS(AGameManager, AZorvanthaGameInfo, CLASS_Config, Zorvantha)

public:
	AGameManager() = default;

	// The local player's controller; set by the scripts.
	AClientController* PlayerOwner = nullptr;
	// The pawns it spawned, in spawn order, as weak handles (a tile's teardown frees
	// pawns); entries only grow.
	TArray<FObjectHandle> Creatures;
	TArray<FObjectHandle> ItemActors;
	TArray<FObjectHandle> Heroes;
	BITFIELD bManagerFlag0 : 1 = 0;
	// Game-time notifications are ignored while set.
	BITFIELD bNoTimeUpdate : 1 = 0;
	// The environment bound to the player's region.
	AEnvironment* Environment = nullptr;
	FString ManagerText7;
	// Filled by the scripts: 0 the default, 1 to 3 the region types of that number.
	TArray<AEnvironment*> Environments;
	AMusicPlayer* MusicPlayer = nullptr;
	TArray<USkillBook*> SkillBooks;
	TArray<USecondSkillBook*> SecondSkillBooks;
	// Made and loaded by Init; not freed by Destroy.
	UEnchantTable* EnchantTable = nullptr;
	UEnchantIconTable* EnchantIconTable = nullptr;

	// The live entries of the lists (none gone or being destroyed).
	TArray<AHero*> LiveHeroes() const;
	TArray<ACreature*> LiveCreatures() const;
	TArray<AAttachment*> LiveItemActors() const;

	void Destroy() override;

	// Binds the environment, loads the grade effects and both enchantment tables.
	void Init();
	void CBStartGame();
	void CBDisconnected() {}
	// Ticks the environment (tiled world only) and refreshes the own player's clock.
	void PreRender(UViewport* Viewport, FRenderInterface* RI) override;

	// The spawns of records.
	void NewPlayer(APlayerServerInfo* PSI);
	void NewCreature(AModelServerInfo* Info);
	void NewItem(UZorvanthaItem* Item);
	// Moves Position onto the ground under it; 1 when a spot was taken.
	INT FindSpot(AActor* Actor, FVector& Position);
	// The first skill of the skill books, then of the second-skill books, named Name
	// (ignoring case); null when none.
	USkill* GetStaticSkill(const FString& Name);
	static EZorvanthaMapType CharacterLocationToRaceType(INT X, INT Y);

	// Game time and music bodies.
	void SerializeFromTime(InPMsg* Msg);
	void SerializeFromBGMInfo(InPMsg* Msg);
	// Enchantments on a controller's pawn and its HUD; Value and bFlag have no effect.
	UBOOL AddEnchantToController(AController* Controller, const FName& Name, FLOAT Value = 0.f, UBOOL bFlag = 0);
	void RemoveEnchantFromController(AController* Controller, const FName& Name);

	DECLARE_FUNCTION(execRemoveEnchantFromController);
	DECLARE_FUNCTION(execAddEnchantToController);

private:
	// Init's steps.
	void BindEnvironment();
	void LoadItemGradeEffects();
	void LoadEnchantTables();
	// ServerTime and LocalHour of the own record.
	void RefreshOwnClock();
	// The table's entry of an enchantment name (mapped), else the shared default entry
	// (logged with Caller's text).
	UEnchantInfo* FindEnchant(const FName& Mapped, const TCHAR* Caller);
	// B of the effect operations: the own record is transformed and has no monster name.
	// 0 with a logged refusal when the own controller is missing.
	UBOOL OwnerTransformed(UBOOL& bTransformed);
	// The drop sound of a ground item near the own pawn.
	void PlayDropSound(UZorvanthaItem* Item, AAttachment* Attachment);
};

// The map cell of a world coordinate: cells 40 and 39 meet at the origin.
ZORVANTHA_API INT ZorMapCell(FLOAT Coordinate);
// The fixed floor height of a cell (0: none, also outside the table).
ZORVANTHA_API FLOAT ZorFindSpotFloorZ(INT CellX, INT CellY);
// The enchantment name a server name maps to (NAME_None stays NAME_None).
ZORVANTHA_API FName ZorMapEnchantName(const FName& Name);

// The icon table most recently loaded by Init; never cleared.
ZORVANTHA_API extern UEnchantIconTable* GEnchantIconTable;
// The emitter classes of item grades 0 to 3, loaded by Init.
ZORVANTHA_API extern UClass* GItemGradeEffects[4];
// The developer overlay of the name plates.
ZORVANTHA_API extern UBOOL GUseDevStuff;
