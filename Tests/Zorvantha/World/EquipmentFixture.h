// A hero in a level with the game's model cache, item-effect table and game manager, and
// the script classes its equipment and enchantments name: attachments with a boned mesh in
// package EquipTest, effects, and enchantment visuals in package EnchantFx.
#pragma once

#include "Support/WorldFixture.h"

// Script classes. Their constructors take the meshes the test set (the scripts' defaults).
class AEquipTestBlade : public AAttachment
{
	DECLARE_CLASS(AEquipTestBlade, AAttachment, 0, EquipTest)

public:
	AEquipTestBlade();
	static USkeletalMesh* DefaultMesh;
};

class AEquipTestHair : public AHair
{
	DECLARE_CLASS(AEquipTestHair, AHair, 0, EquipTest)

public:
	AEquipTestHair() = default;
};

// An effect: hangs on the bone its Tag names, with a mesh scaled by its attachment vector.
class AEquipTestGlow : public AActor
{
	DECLARE_CLASS(AEquipTestGlow, AActor, 0, EquipTest)

public:
	AEquipTestGlow();
	static USkeletalMesh* DefaultMesh;
	static FVector DefaultVector;
};

// An enchantment's visual ("EnchantFx.StoneSkin").
class AStoneSkin : public AEnchantType
{
	DECLARE_CLASS(AStoneSkin, AEnchantType, 0, EnchantFx)

public:
	AStoneSkin() = default;
};

// A visual under a name the equipment also knows ("EnchantFx.BattleCry").
class ABattleCry : public AEnchantType
{
	DECLARE_CLASS(ABattleCry, AEnchantType, 0, EnchantFx)

public:
	ABattleCry() = default;
};

// An actor in the enchantments' package that is no enchantment ("EnchantFx.StoneDust").
class AStoneDust : public AActor
{
	DECLARE_CLASS(AStoneDust, AActor, 0, EnchantFx)

public:
	AStoneDust() = default;
};

class FEquipmentTest : public FWorldTest
{
protected:
	FOutputDeviceRecorder Log;
	FOutputDevice* OldLog = nullptr;
	UModelCache* Cache = nullptr;
	UItemFxTable* FxTable = nullptr;
	UItemFxTable* OldFxTable = nullptr;
	UModelCache* OldCache = nullptr;
	USkeletalMesh* HeroMesh = nullptr;
	USkeletalMesh* BladeMesh = nullptr;
	AHero* Hero = nullptr;
	// What the cache event does to the actor it is given (after noting the name it was made for).
	std::function<void(FModelCacheEventParms&)> OnItemCacheProp;
	// The model names the cache event was raised with, by actor.
	TArray<std::pair<FObjectHandle, FString>> CacheNames;

	void SetUp() override;
	void TearDown() override;

	// A model cache entry Name for the attachment class ClassPath.
	void AddModel(const TCHAR* Name, const TCHAR* ClassPath = TEXT("EquipTest.EquipTestBlade"));
	// An item-effect entry.
	void AddFx(const TCHAR* Name, UClass* Class = AEquipTestGlow::StaticClass());
	// A boned skeletal mesh playing an animation, with one material. The blade mesh is held by
	// one reference of the content's, so that no attachment's going unloads it.
	USkeletalMesh* MakeMesh(const TCHAR* Package, const TCHAR* Name);
	static INT References(const UObject* Object) { return UObject::GObjCounter->FindRef(Object->GetFName()); }
	// The model name the attachment in Place was made for ("" for none).
	FString ModelIn(INT Place) const;
	// The live actors of Class in the level.
	INT LiveActors(UClass* Class) const;
};
