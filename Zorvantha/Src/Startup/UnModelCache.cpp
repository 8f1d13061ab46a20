/*
 * Finds configured model entries by name or index, loads their classes and raises the script
 * events that set up an actor from an entry. VerifyModelCache checks the Model array and fills the
 * name map, and the lookups fall back to scanning the array when the map has no usable index.
 * Scripts first ask execGetClassName for a class and an index, then can pass that index to
 * execBindCacheProperty. The two maps are global to all instances, so their lifetime is tied to
 * GModelCache in Destroy.
 */
#include "Startup/UModelCache.h"

#include "Startup/ZorEventNames.h"
#include "World/AAttachment.h"
#include "World/ACharacter.h"

IMPLEMENT_CLASS(UModelCache)
IMPLEMENT_FUNCTION(UModelCache, -1, execBindCacheProperty)
IMPLEMENT_FUNCTION(UModelCache, -1, execGetClassName)

UModelCache* GModelCache = nullptr;

namespace
{
	// Model name -> entry index + 1.
	TMap<FString, INT> GModelNameMap;
	// Model name -> its loaded class; a class that has gone since reads as none.
	TMap<FString, FObjectHandle> GModelClassMap;

	// Lets GetCache build and log a string even when no name was given.
	const TCHAR* OrEmpty(const TCHAR* Text)
	{
		return Text ? Text : TEXT("");
	}
}

const FConfigStruct& FModelObjectCache::StaticConfigStruct()
{
	// Built on the first call and kept, so the returned reference stays valid.
	static const FConfigStruct Struct = MakeConfigStruct<FModelObjectCache>(TEXT("ModelObjectCache"),
		{CONFIG_MEMBER(FModelObjectCache, Name), CONFIG_MEMBER(FModelObjectCache, Class),
			CONFIG_MEMBER(FModelObjectCache, Text1), CONFIG_MEMBER(FModelObjectCache, Height),
			CONFIG_MEMBER(FModelObjectCache, Value1), CONFIG_MEMBER(FModelObjectCache, List1),
			CONFIG_MEMBER(FModelObjectCache, List2), CONFIG_MEMBER(FModelObjectCache, Value2),
			CONFIG_MEMBER(FModelObjectCache, Value3), CONFIG_MEMBER(FModelObjectCache, Value4),
			CONFIG_MEMBER(FModelObjectCache, Text2), CONFIG_MEMBER(FModelObjectCache, Value5),
			CONFIG_MEMBER(FModelObjectCache, Value6), CONFIG_BIT(FModelObjectCache, bFlag1),
			CONFIG_BIT(FModelObjectCache, bFlag2), CONFIG_MEMBER(FModelObjectCache, Value7),
			CONFIG_MEMBER(FModelObjectCache, Value8), CONFIG_MEMBER(FModelObjectCache, Records),
			CONFIG_MEMBER(FModelObjectCache, Value9), CONFIG_BIT(FModelObjectCache, bFlag3)});
	return Struct;
}

void UModelCache::StaticConstructor()
{
	GetClass()->AddConfigMember(CONFIG_MEMBER(UModelCache, Model));
}

// Needs the Model array to be loaded already. An entry without a name or class is reported through
// appErrorf.
void UModelCache::VerifyModelCache(INT Unused)
{
	guard(UModelCache::VerifyModelCache);
	(void)Unused;
	for (INT i = 0; i < Model.Num(); i++)
	{
		const FModelObjectCache& Entry = Model(i);
		if (Entry.Name.IsEmpty())
			appErrorf(TEXT("No Name Specified : Model(%d)"), i);
		if (Entry.Class.IsEmpty())
			appErrorf(TEXT("No Class Specified : Model(%d:%s)"), i, *Entry.Name);
		// Stored plus one, so 0 never names an entry. For a name used twice the later entry wins:
		// at 2 and 7 the map holds 8, which reads back as index 7.
		GModelNameMap.Set(Entry.Name, i + 1);
	}
	GLog->Logf(TEXT("GModelCache Size=%d"), Model.Num());
	unguard;
}

const FModelObjectCache* UModelCache::GetCache(const TCHAR* InName, INT& Index)
{
	guard(UModelCache::GetCache);
	// Index is input as well as output: a valid one decides alone and the name is ignored. Pass -1
	// to search by name.
	if (Index >= 0 && Index < Model.Num())
		return &Model(Index);
	const FString Name(OrEmpty(InName));
	// The range is checked because the map is shared and can outlast a change of the array; a
	// stale number falls through to the scan.
	if (const INT* Value = GModelNameMap.Find(Name); Value && *Value >= 1 && *Value <= Model.Num())
	{
		Index = *Value - 1;
		return &Model(Index);
	}
	// Ignores case and takes the first match, then remembers it under the spelling asked for, so
	// the next request skips the scan.
	for (INT i = 0; i < Model.Num(); i++)
		if (appStricmp(*Model(i).Name, *Name) == 0)
		{
			Index = i;
			GModelNameMap.Set(Name, i + 1);
			return &Model(i);
		}
	GLog->Logf(NAME_Warning, TEXT("ModelObjectCache %s Not Found"), *Name);
	// Tells the caller, and through it the script, that there is no entry.
	Index = -1;
	return nullptr;
	unguard;
}

UClass* UModelCache::GetClassCache(UClass* BaseClass, const TCHAR* InName)
{
	guard(UModelCache::GetClassCache);
	if (!BaseClass)
		appFailAssert("BaseClass", __FILE__, __LINE__);
	if (!InName)
		appFailAssert("InName", __FILE__, __LINE__);
	const FString Name(InName);
	// A known class that has been unloaded gives null here, so it is looked up and loaded again.
	if (const FObjectHandle* Known = GModelClassMap.Find(Name))
		if (UClass* Class = Known->Get<UClass>())
			return Class;
	// Starts at -1 so that GetCache goes by the name.
	INT Index = -1;
	const FModelObjectCache* Entry = GetCache(InName, Index);
	if (!Entry)
		return nullptr;
	UClass* Class = StaticLoadClass(BaseClass, nullptr, *Entry->Class, nullptr, LOAD_NoWarn, nullptr);
	// A failed load is stored too, but reads as null next time and so is tried again.
	GModelClassMap.Set(Name, FObjectHandle(Class));
	return Class;
	unguard;
}

// Searches in the same order as GetCache, but returns a copy of the class text, logs no warning
// and does not add a scanned match to the map. An unknown name gives an empty string and sets
// Index to -1.
FString UModelCache::GetClassName(const FString& Name, INT& Index)
{
	guard(UModelCache::GetClassName);
	if (Index >= 0 && Index < Model.Num())
		return Model(Index).Class;
	if (const INT* Value = GModelNameMap.Find(Name); Value && *Value >= 1 && *Value <= Model.Num())
	{
		Index = *Value - 1;
		return Model(Index).Class;
	}
	for (INT i = 0; i < Model.Num(); i++)
		if (appStricmp(*Model(i).Name, *Name) == 0)
		{
			Index = i;
			return Model(i).Class;
		}
	Index = -1;
	return FString();
	unguard;
}

void UModelCache::execGetClassName(FFrame& Stack, RESULT_DECL)
{
	guard(UModelCache::execGetClassName);
	P_GET_STR(Name);
	// A reference to the script's own variable, so the index found is written back to the caller.
	P_GET_INT_REF(Index);
	P_FINISH;
	*(FString*)Result = GetClassName(Name, *Index);
	unguard;
}

void UModelCache::execBindCacheProperty(FFrame& Stack, RESULT_DECL)
{
	guard(UModelCache::execBindCacheProperty);
	(void)Result;
	P_GET_OBJECT(AActor, Actor);
	P_GET_INT(Index);
	P_FINISH;
	// -1 is what a failed lookup gives the script: no entry, nothing to bind.
	if (Index < 0 || Index >= Model.Num())
	{
		Stack.Logf(TEXT("BindCacheProperty: no model entry %i (of %i)"), Index, Model.Num());
		return;
	}
	if (!Actor)
		return;
	// Copied so that the text survives even if the script changes Model during the event.
	const FString Name = Model(Index).Name;
	// Attachments and creatures each get their own event; any other actor gets none but still has
	// its mesh referenced below. Both events may replace Index and Actor, hence the second null
	// check on Actor.
	if (Actor->IsA(AAttachment::StaticClass()))
		eventItemCacheProp(Index, Actor, Name, 1.f);
	else if (Actor->IsA(ACreature::StaticClass()))
		eventNpcCacheProp(Index, Actor, Name, 1.f);
	// The mesh and its materials stay loaded while the actor (as the event left it) uses them.
	if (USkeletalMesh* Mesh = Actor ? Cast<USkeletalMesh>(Actor->Mesh) : nullptr)
	{
		// Every bind adds references again, also when the same mesh was bound before.
		Mesh->AddReference();
		for (UMaterial* Material : Mesh->Materials)
			if (Material)
				Material->AppAddReference();
	}
	unguard;
}

// Index and Actor go in and come back, while Name and Scale only go in. The field order of the
// parameters must match the CacheLayout declared for these events, and the event names are
// NAME_None until InitZorvantha has run.
void UModelCache::RaiseCacheEvent(FName Event, INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale)
{
	FModelCacheEventParms Parms{Index, Actor, Name, Scale};
	ProcessEvent(FindFunctionChecked(Event), &Parms);
	Index = Parms.Index;
	Actor = Parms.Actor;
}

void UModelCache::eventItemCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale)
{
	RaiseCacheEvent(ZORVANTHA_ItemCacheProp, Index, Actor, Name, Scale);
}
void UModelCache::eventMatchStoneCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale)
{
	RaiseCacheEvent(ZORVANTHA_MatchStoneCacheProp, Index, Actor, Name, Scale);
}
void UModelCache::eventGuardStoneCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale)
{
	RaiseCacheEvent(ZORVANTHA_GuardStoneCacheProp, Index, Actor, Name, Scale);
}
void UModelCache::eventNpcCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale)
{
	RaiseCacheEvent(ZORVANTHA_NpcCacheProp, Index, Actor, Name, Scale);
}
void UModelCache::eventMonsterCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale)
{
	RaiseCacheEvent(ZORVANTHA_MonsterCacheProp, Index, Actor, Name, Scale);
}
void UModelCache::eventModelObjectCacheProp(INT& Index, AActor*& Actor, const FString& Name, FLOAT Scale)
{
	RaiseCacheEvent(ZORVANTHA_ModelObjectCacheProp, Index, Actor, Name, Scale);
}

// Destroying a spare cache while GModelCache points to another leaves the maps that the other one
// relies on.
void UModelCache::Destroy()
{
	guard(UModelCache::Destroy);
	// The maps go with the cache in use (or with any, when none is in use).
	if (GModelCache == this || !GModelCache)
	{
		GModelCache = nullptr;
		GModelNameMap.Empty();
		GModelClassMap.Empty();
	}
	Super::Destroy();
	unguard;
}
