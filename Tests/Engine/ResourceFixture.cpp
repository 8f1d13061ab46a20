/*
 * Builds and clears what the resource tests share, and journals each reference call of a recording
 * material before the base class does the counting.
 */
#include "ResourceFixture.h"

IMPLEMENT_CLASS(URecordingMaterial)

TArray<FString> GMaterialJournal;

INT URecordingMaterial::AppAddReference()
{
	GMaterialJournal.AddItem(FString(TEXT("Add ")) + GetName());
	return Super::AppAddReference();
}

INT URecordingMaterial::AppReleaseReference()
{
	GMaterialJournal.AddItem(FString(TEXT("Release ")) + GetName());
	return Super::AppReleaseReference();
}

void FResourceTest::SetUp()
{
	// The object system must run before the engine, package and level are made.
	FObjectSystemTest::SetUp();
	GMaterialJournal.Empty();
	Engine = (UGameEngine*)UObject::StaticConstructObject(UGameEngine::StaticClass());
	Device = new URenderDevice;
	// By default the device only counts flushes; Flushed needs the ids.
	Device->bRecordFlushedIds = 1;
	Engine->GRenDev = Device;
	GGameEngine = Engine;
	Package = UObject::CreatePackage(nullptr, TEXT("Res"));
	Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
}

void FResourceTest::TearDown()
{
	// The journal is emptied last, so entries written while the objects go away do not reach the
	// next test.
	FObjectSystemTest::TearDown();
	GMaterialJournal.Empty();
}

UTexture* FResourceTest::Texture(const TCHAR* Name, UBOOL bWithData)
{
	UTexture* Result = Make<UTexture>(Name);
	Result->Format = TEXF_L8;
	// One L8 texel is a single byte.
	if (bWithData)
		Result->SetMip0(1, 1, {0});
	return Result;
}

URecordingMaterial* FResourceTest::Recording(const TCHAR* Name)
{
	return Make<URecordingMaterial>(Name);
}

INT FResourceTest::Count(const UObject* Object)
{
	return Count(Object->GetName());
}

INT FResourceTest::Count(const TCHAR* Name)
{
	// A name without an entry reads as 0.
	const INT* Value = UObject::GObjCounter->Find(FName(Name));
	return Value ? *Value : 0;
}
