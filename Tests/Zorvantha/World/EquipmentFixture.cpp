/*
 * Builds the world the equipment tests run in. SetUp swaps the global log, model cache and
 * item-effect table for the fixture's own, hooks the cache's script event and spawns a hero tied
 * to the controller; TearDown puts the globals back. The script classes' constructors copy static
 * defaults, so a test must set a default mesh before it spawns the actor. The names the event hook
 * notes are what ModelIn searches later.
 */
#include "World/EquipmentFixture.h"

IMPLEMENT_CLASS(AEquipTestBlade)
IMPLEMENT_CLASS(AEquipTestHair)
IMPLEMENT_CLASS(AEquipTestGlow)
IMPLEMENT_CLASS(AStoneSkin)
IMPLEMENT_CLASS(AStoneDust)
IMPLEMENT_CLASS(ABattleCry)

USkeletalMesh* AEquipTestBlade::DefaultMesh = nullptr;
USkeletalMesh* AEquipTestGlow::DefaultMesh = nullptr;
FVector AEquipTestGlow::DefaultVector;

AEquipTestBlade::AEquipTestBlade()
{
	Mesh = DefaultMesh;
}

AEquipTestGlow::AEquipTestGlow()
{
	Mesh = DefaultMesh;
	AttachmentVector = DefaultVector;
	Tag = FName(TEXT("Bip01 R Hand"));
}

void FEquipmentTest::SetUp()
{
	FWorldTest::SetUp();
	OldLog = GLog;
	GLog = &Log;
	OldCache = GModelCache;
	Cache = ConstructObject<UModelCache>();
	GModelCache = Cache;
	OldFxTable = GItemFxTable;
	FxTable = ConstructObject<UItemFxTable>();
	GItemFxTable = FxTable;
	// The name is noted before OnItemCacheProp runs, so a callback that destroys the actor still
	// leaves its entry behind.
	UModelCache::StaticClass()->AddScriptFunction(ZORVANTHA_ItemCacheProp, [this](UObject*, UFunction*, void* Parms) {
		FModelCacheEventParms& Event = *(FModelCacheEventParms*)Parms;
		if (Event.Actor)
			CacheNames.AddItem({FObjectHandle(Event.Actor), Event.Name});
		if (OnItemCacheProp)
			OnItemCacheProp(Event);
	});
	for (FName Event : {ZORVANTHA_Armed, ZORVANTHA_DisArmed})
		Events.Attach(AAttachment::StaticClass(), Event);
	Events.Attach(ACharacter::StaticClass(), ZORVANTHA_SetupBasicAnims);

	HeroMesh = MakeMesh(TEXT("HumanMalePkg"), TEXT("Body"));
	BladeMesh = MakeMesh(TEXT("EquipTestMeshes"), TEXT("Blade"));
	BladeMesh->AddReference();
	AEquipTestBlade::DefaultMesh = BladeMesh;
	AEquipTestGlow::DefaultMesh = nullptr;
	Hero = Spawn<AHero>();
	Hero->Mesh = HeroMesh;
	Hero->Controller = Controller;
	// The two are linked by hand in both directions, without a Possess call.
	Controller->Pawn = Hero;
	Hero->BodyMeshName = FName(TEXT("Body"));
}

void FEquipmentTest::TearDown()
{
	AEquipTestBlade::DefaultMesh = nullptr;
	AEquipTestGlow::DefaultMesh = nullptr;
	// The hook captures this and sits on the class, which outlives the fixture, so it must go
	// here.
	UModelCache::StaticClass()->RemoveScriptFunction(ZORVANTHA_ItemCacheProp);
	// The cache's maps go with it.
	Cache->ConditionalDestroy();
	GModelCache = OldCache;
	GItemFxTable = OldFxTable;
	GLog = OldLog;
	FWorldTest::TearDown();
}

void FEquipmentTest::AddModel(const TCHAR* Name, const TCHAR* ClassPath)
{
	FModelObjectCache Entry;
	Entry.Name = Name;
	Entry.Class = ClassPath;
	Cache->Model.AddItem(Entry);
}

void FEquipmentTest::AddFx(const TCHAR* Name, UClass* Class)
{
	FxTable->FxTypes.AddItem(FItemFxType{FString(Name), Class});
}

USkeletalMesh* FEquipmentTest::MakeMesh(const TCHAR* Package, const TCHAR* Name)
{
	UPackage* Outer = UObject::CreatePackage(nullptr, Package);
	USkeletalMesh* Result = new (Outer, FName(Name)) USkeletalMesh;
	// The second bone bears the name AEquipTestGlow puts in its Tag, so an effect finds a bone to
	// hang on.
	Result->RefSkeleton = {FMeshBone{FName(TEXT("Bip01")), 0, FVector(), FRotator()},
		FMeshBone{FName(TEXT("Bip01 R Hand")), 0, FVector(100.f, 0.f, 50.f), FRotator()}};
	UMeshAnimation* Anim = new (Outer, FName(*(FString(Name) + TEXT("Anim")))) UMeshAnimation;
	FMeshAnimSeq Walk;
	Walk.Name = FName(TEXT("Walk"));
	Walk.NumFrames = 12;
	// 12 frames at 24 a second make the sequence half a second long.
	Walk.Rate = 24.f;
	Anim->AnimSeqs.AddItem(Walk);
	Result->DefaultAnim = Anim;
	Result->Materials = {new (Outer, FName(*(FString(Name) + TEXT("Skin")))) UMaterial};
	return Result;
}

FString FEquipmentTest::ModelIn(INT Place) const
{
	const FObjectHandle Attachment(Hero->GetEquipAttachment(Place));
	if (!Attachment.Get<UObject>())
		return FString();
	// Searched from the newest note back, so an attachment noted twice gives its latest name.
	for (INT i = CacheNames.Num() - 1; i >= 0; i--)
		if (CacheNames[i].first == Attachment)
			return CacheNames[i].second;
	return FString();
}

INT FEquipmentTest::LiveActors(UClass* Class) const
{
	INT Count = 0;
	// Null slots and actors marked bDeleteMe are left out; IsA also counts subclasses of Class.
	for (AActor* Actor : Level->Actors)
		if (Actor && Actor->IsA(Class) && !Actor->bDeleteMe)
			Count++;
	return Count;
}
