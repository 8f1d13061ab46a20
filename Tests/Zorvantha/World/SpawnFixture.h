// The game manager's spawns on a test world: the classes its records name (heroes of the
// race "TestRace", the model cache's creatures and items, a guard stone), a model cache of
// them, the own player with a pawn, and the extra line check answered per call.
#pragma once

#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <functional>
#include <vector>

class ATestRaceMale : public AHero
{
	DECLARE_CLASS(ATestRaceMale, AHero, 0, Heroes)

public:
	ATestRaceMale();
};

class ATestRaceFemale : public AHero
{
	DECLARE_CLASS(ATestRaceFemale, AHero, 0, Heroes)

public:
	ATestRaceFemale();
};

class ATestOrc : public ACreature
{
	DECLARE_CLASS(ATestOrc, ACreature, 0, TestCreatures)

public:
	ATestOrc();
	// The skins asked for, in order.
	TArray<INT> SkinsAsked;
	void SetSkin(INT Skin) override { SkinsAsked.AddItem(Skin); }
};

class ATestMerchant : public ACreature
{
	DECLARE_CLASS(ATestMerchant, ACreature, 0, TestCreatures)

public:
	ATestMerchant();
	TArray<INT> SkinsAsked;
	void SetSkin(INT Skin) override { SkinsAsked.AddItem(Skin); }
};

class ATestArenaStone : public AMatchStone
{
	DECLARE_CLASS(ATestArenaStone, AMatchStone, 0, TestCreatures)

public:
	ATestArenaStone();
	TArray<INT> SkinsAsked;
	void SetSkin(INT Skin) override { SkinsAsked.AddItem(Skin); }
};

// Found as "GuardStoneFx.TestGate".
class ATestGate : public AGuardStone
{
	DECLARE_CLASS(ATestGate, AGuardStone, 0, GuardStoneFx)

public:
	ATestGate();
	TArray<INT> SkinsAsked;
	void SetSkin(INT Skin) override
	{
		SkinsAsked.AddItem(Skin);
		AGuardStone::SetSkin(Skin);
	}
};

class ATestSword : public AAttachment
{
	DECLARE_CLASS(ATestSword, AAttachment, 0, TestItems)

public:
	ATestSword();
};

class ATestGradeFx : public AEmitter
{
	DECLARE_CLASS(ATestGradeFx, AEmitter, 0, TestFx)

public:
	ATestGradeFx() = default;
};

// One extra line check as asked.
struct FAskedCheck
{
	FVector Start;
	FVector End;
	DWORD TraceFlags;
	DWORD Extra1;
	DWORD Extra2;
	AActor* Source;
};

class FSpawnTest : public FWorldTest
{
protected:
	AGameManager* Manager = nullptr;
	AHero* OwnPawn = nullptr;
	// Ground the answers hit: world geometry.
	AActor* Ground = nullptr;
	// The answer to the n-th extra check (from 1): the actor hit at Z, or no hit when the
	// actor is null. Unset: no hit.
	std::function<std::pair<AActor*, FLOAT>(INT Call, const FAskedCheck&)> LineAnswer;
	std::vector<FAskedCheck> Asked;
	// Pawns keep the controller their spawn gave them (or get one on NetRecv_BeginPlay);
	// cleared, they lose it there.
	UBOOL bGiveControllers = 1;
	// Given on NetRecv_BeginPlay in place of the spawn's controller, when set.
	UClass* GivenControllerClass = nullptr;
	// The pawns that got NetRecv_BeginPlay, in order.
	std::vector<FObjectHandle> BegunPlay;

	void SetUp() override;
	void TearDown() override;

	// A model cache of the entries (name, class path, height).
	void UseModelCache(std::initializer_list<std::tuple<const TCHAR*, const TCHAR*, INT>> Entries);
	// The standard cache: Orc, Merchant, Gate and Banner NPCs, ArenaStone, the items.
	void UseStandardModelCache();
	// Lines of the log that contain Text.
	INT LinesWith(const TCHAR* Text) const;
	// Destroys and frees what a test no longer keeps.
	void Free(AActor* Actor);
	// A tile level of its own, begun play, with a game manager whose own player is the
	// fixture's.
	AGameManager* NewTileManager(const TCHAR* Package);
	// The tile goes as its teardown frees it: each actor but Spared destroyed through the level
	// and freed at once.
	static void TearDownTile(ULevel* Tile, AActor* Spared);

	template <class T>
	T* Record(FLOAT X = 1000.f, FLOAT Y = 2000.f, FLOAT Z = 0.f)
	{
		T* Info = Spawn<T>();
		Info->ServerLocation = FVector(X, Y, Z);
		return Info;
	}

private:
	static FSpawnTest* Current;
	static UBOOL AnswerLineCheck(ULevel* Level, FCheckResult& Hit, AActor* SourceActor, const FVector& End,
		const FVector& Start, DWORD TraceFlags, DWORD Extra1, DWORD Extra2);
	void OnBeginPlay(UObject* Self);
	TArray<UClass*> HandledClasses;
};
