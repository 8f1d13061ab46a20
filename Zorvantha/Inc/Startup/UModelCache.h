// The model cache: the entries of the engine ini's [Zorvantha.ModelCache] section, one
// "Model=(...)" line each, that say which script class builds the pawn or attachment of a
// model name and how the scripts set it up. GModelCache is the one cache, made by the
// game's engine object; names are looked up ignoring case, through a name map filled as
// names are found, and the classes through a class map filled as they are loaded.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// A plain record of an entry that only the scripts read.
struct FModelCacheRecord
{
	FLOAT Values[10] = {};
};
static_assert(sizeof(FModelCacheRecord) == 40, "a model cache record is 40 bytes");

// One entry. Name, Class (the class path) and Height keep their roles; every other member
// is the scripts'.
struct ZORVANTHA_API FModelObjectCache
{
	FString Name;
	FString Class;
	FString Text1;
	INT Height = 0; // 0: the class's collision height is used
	INT Value1 = 0;
	TArray<FString> List1;
	TArray<FString> List2;
	FLOAT Value2 = 0.f;
	FLOAT Value3 = 0.f;
	FLOAT Value4 = 0.f;
	FString Text2;
	INT Value5 = 0;
	INT Value6 = 0;
	BITFIELD bFlag1 : 1 = 0;
	BITFIELD bFlag2 : 1 = 0;
	FLOAT Value7 = 0.f;
	FLOAT Value8 = 0.f;
	TArray<FModelCacheRecord> Records; // no text form: the ini cannot set it
	INT Value9 = 0;
	BITFIELD bFlag3 : 1 = 0;

	static const FConfigStruct& StaticConfigStruct();
};

class ZORVANTHA_API UModelCache : public UObject
{
	DECLARE_CLASS(UModelCache, UObject, CLASS_Config, Zorvantha)

public:
	UModelCache() = default;

	TArray<FModelObjectCache> Model;

	void StaticConstructor();

	// Checks every entry (one without a name or class is a fatal error) and enters each
	// name in the name map (a later entry of a name wins); logs the size. The argument is
	// not used.
	void VerifyModelCache(INT Unused);
	// The entry at Index when Index addresses one (whatever its name), else the entry of
	// Name with its index in Index; null and -1 (with a warning) when there is none.
	const FModelObjectCache* GetCache(const TCHAR* Name, INT& Index);
	// The class of Name's entry, loaded as a BaseClass once and kept; null when there is
	// no entry or the class does not load (tried again on the next call).
	UClass* GetClassCache(UClass* BaseClass, const TCHAR* Name);
	// The class path of the entry, as GetCache finds it (without adding to the name map and
	// without a warning); "" and -1 when there is none.
	FString GetClassName(const FString& Name, INT& Index);

	// GetClassName(string Name, out int Index) returns string.
	DECLARE_FUNCTION(execGetClassName);
	// BindCacheProperty(Actor Actor, int Index): the entry's event for an attachment or a
	// creature, then references on the actor's skeletal mesh and its materials.
	DECLARE_FUNCTION(execBindCacheProperty);

	// The script events; the script may change Index and Actor.
	void eventItemCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale);
	void eventMatchStoneCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale);
	void eventGuardStoneCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale);
	void eventNpcCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale);
	void eventMonsterCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale);
	void eventModelObjectCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale);

	// The one cache going: the maps are emptied with it.
	void Destroy() override;

private:
	void RaiseCacheEvent(FName Event, INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale);
};

// The one model cache, made by UZorvanthaEngine::Init.
ZORVANTHA_API extern UModelCache* GModelCache;
