// Natives called as a script would call them, with any arguments: the first byte picks the
// native, the rest are the arguments, each a type byte and its value. The frame must refuse
// what does not fit with a clean error, and the natives must take any text or number.
#include "FuzzInputReader.h"
#include "FuzzSeeds.h"

#include "Zorvantha.h"

#include <cstring>
#include <iterator>

namespace
{
	struct FNativeCall
	{
		const TCHAR* Name;
		ECppProperty Result;
		// The class of the object the native is called on.
		UClass* (*Self)() = &AClientController::StaticClass;
	};

	const FNativeCall Natives[] = {
		{TEXT("GetItemSellPriceString"), CPT_String},
		{TEXT("GetItemRepairPriceString"), CPT_String},
		{TEXT("CmpInt64"), CPT_Int},
		{TEXT("AddInt64"), CPT_String},
		{TEXT("SubInt64"), CPT_String},
		{TEXT("MulInt64"), CPT_String},
		{TEXT("DivInt64"), CPT_String},
		{TEXT("ModInt64"), CPT_String},
		{TEXT("GetLanguage"), CPT_String},
		{TEXT("GetLanguageFontFace"), CPT_String},
		{TEXT("SetLanguageFontFace"), CPT_None},
		{TEXT("GetServiceFlags"), CPT_Int},
		{TEXT("AddReference"), CPT_Int},
		{TEXT("ReleaseReference"), CPT_Int},
		{TEXT("AddResourceReferences"), CPT_None},
		{TEXT("UnloadTexture"), CPT_None},
		{TEXT("DynamicUnloadObject"), CPT_None},
		{TEXT("ChangeMesh"), CPT_None, &AHero::StaticClass},
		{TEXT("CheckHitFromBone"), CPT_Bool, &AHero::StaticClass},
		{TEXT("CheckHitFromAttachment"), CPT_Bool, &AHero::StaticClass},
		{TEXT("AnimationInfo"), CPT_Bool, &AHero::StaticClass},
		{TEXT("ShowAfterImage"), CPT_None, &AHero::StaticClass},
		{TEXT("HideAfterImage"), CPT_None, &AHero::StaticClass},
		{TEXT("CopySkinMaterialsToSkins"), CPT_None, &ACreature::StaticClass},
		{TEXT("SetSkin"), CPT_None, &AGuardStone::StaticClass},
		{TEXT("LoadModel"), CPT_Bool, &AGuardStone::StaticClass},
		{TEXT("LoadModel"), CPT_Bool, &AGuardian::StaticClass},
		{TEXT("LoadModel"), CPT_Bool, &APet::StaticClass},
		{TEXT("GetAttachmentSlotCount"), CPT_Int, &AAttachment::StaticClass},
		{TEXT("SetSkin"), CPT_None, &AAttachment::StaticClass},
		{TEXT("AttachToSlot"), CPT_None, &AAttachment::StaticClass},
	};

	// What the characters' natives find: a boned mesh with an animation and skins, the pet
	// and guard-stone models.
	USkeletalMesh* MakeContent()
	{
		UPackage* Meshes = UObject::CreatePackage(nullptr, TEXT("FuzzMeshes"));
		UMeshAnimation* Anim = new (Meshes, FName(TEXT("BodyAnim"))) UMeshAnimation;
		FMeshAnimSeq Walk;
		Walk.Name = FName(TEXT("Walk"));
		Walk.NumFrames = 8;
		Anim->AnimSeqs.AddItem(Walk);
		auto Mesh = [&](UPackage* Package, const TCHAR* Name) {
			USkeletalMesh* Result = new (Package, FName(Name)) USkeletalMesh;
			Result->RefSkeleton = {FMeshBone{FName(TEXT("Bip01")), 0, FVector(), FRotator()},
				FMeshBone{FName(TEXT("Bip01 R Hand")), 0, FVector(10.f, 0.f, 0.f), FRotator()}};
			Result->DefaultAnim = Anim;
			Result->Materials = {new (Package, FName(*(FString(Name) + TEXT("Skin")))) UMaterial};
			return Result;
		};
		USkeletalMesh* Body = Mesh(Meshes, TEXT("Body"));
		Mesh(Meshes, TEXT("Plate"));
		Mesh(UObject::CreatePackage(nullptr, TEXT("PetPkg")), TEXT("Puppy"));
		Mesh(UObject::CreatePackage(nullptr, TEXT("GuardStone")), TEXT("TidalWaveGateStone"));
		new (UObject::CreatePackage(nullptr, TEXT("Body")), FName(TEXT("Skin_1"))) UMaterial;
		return Body;
	}

	// The object a native of Class is called on, with a mesh and skin names to work on.
	UObject* MakeSelf(ULevel* Level, UClass* Class, USkeletalMesh* Body)
	{
		AActor* Self = Level->SpawnActor(Class);
		if (!Self || Class == AClientController::StaticClass())
			return Self;
		Self->Mesh = Body;
		Self->DrawType = DT_Mesh;
		const TArray<FString> Names = {TEXT("Skin"), TEXT("Missing")};
		if (ACreature* Creature = Cast<ACreature>(Self))
			Creature->SkinNames = Names;
		if (AGuardStone* Stone = Cast<AGuardStone>(Self))
			Stone->SkinsNoHealth = {TEXT("Body.Skin_1"), TEXT("ini:Body.Skin_1")};
		if (AAttachment* Attachment = Cast<AAttachment>(Self))
			Attachment->SkinNames = Names;
		return Self;
	}

	// The input, with its texts.
	class FReader : public FFuzzInputReader
	{
	public:
		using FFuzzInputReader::FFuzzInputReader;
		FString Text()
		{
			FString S;
			for (INT Length = Byte(); Length > 0 && !AtEnd(); Length--)
				S += (TCHAR)Byte();
			return S;
		}
	};

	FScriptValue ReadArg(FReader& In, UObject* const (&Objects)[4])
	{
		const ECppProperty Type = (ECppProperty)(In.Byte() % CPT_MAX);
		switch (Type)
		{
		case CPT_String:
			return FScriptValue(In.Text());
		case CPT_Name:
			return FScriptValue(FName(*In.Text()));
		case CPT_ObjectReference:
			return FScriptValue(Objects[In.Byte() % std::size(Objects)]);
		case CPT_Struct:
		{
			// Any bytes: a native must not trust what they say.
			TArray<BYTE> Bytes;
			for (INT Length = In.Byte(); Length > 0; Length--)
				Bytes.AddItem(In.Byte());
			FScriptValue Value;
			Value.Type = CPT_Struct;
			Value.StructBytes = Bytes;
			return Value;
		}
		case CPT_FloatArray:
		{
			TArray<FLOAT> Floats;
			for (INT Length = In.Byte() % 16; Length > 0; Length--)
				Floats.AddItem(In.Value<FLOAT>());
			return FScriptValue::MakeFloatArray(Floats);
		}
		default:
			return In.PlainValue(Type);
		}
	}

	// One argument as the input spells it: its type byte, then its value.
	std::string Text(const char* S)
	{
		return std::string(1, (char)CPT_String) + std::string(1, (char)std::strlen(S)) + S;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FOutputDeviceNull Quiet;
	GLog = &Quiet;
	TCHAR FontFace[std::size(UObject::GLanguageFontFace)];
	appStrcpy(FontFace, UObject::GLanguageFontFace);
	UObject::StaticInit();
	ZORVANTHA::InitZorvantha();
	{
		UPackage* Package = UObject::CreatePackage(nullptr, TEXT("FuzzWorld"));
		ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		Level->GetLevelInfo()->bBegunPlay = 1;
		USkeletalMesh* Body = MakeContent();
		FReader In(Data, Size);
		const FNativeCall& Native = Natives[In.Byte() % std::size(Natives)];
		UObject* Self = MakeSelf(Level, Native.Self(), Body);
		AActor* Target = Level->SpawnActor(AActor::StaticClass());
		// What an object argument may name: nothing, objects the call may let go of, or actors.
		UObject* const Objects[4] = {nullptr, UObject::CreatePackage(nullptr, TEXT("FuzzLoose")),
			UObject::StaticConstructObject(UTexture::StaticClass()), Target};
		TArray<FScriptValue> Args;
		while (!In.AtEnd() && Args.Num() < 8)
			Args.AddItem(ReadArg(In, Objects));
		try
		{
			appCallNative(Self, Native.Name, Args, Native.Result);
		}
		catch (const FError&)
		{
		}
	}
	UObject::StaticExit();
	appStrcpy(UObject::GLanguageFontFace, FontFace);
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	auto Call = [](BYTE Native, std::string Args) { return std::string(1, (char)Native) + Args; };
	std::string Int(1, (char)CPT_Int);
	Int += std::string("\x10\x27\x00\x00", 4);
	auto Name = [](const char* S) { return std::string(1, (char)CPT_Name) + std::string(1, (char)std::strlen(S)) + S; };
	auto Object = [](char Index) { return std::string(1, (char)CPT_ObjectReference) + std::string(1, Index); };
	const std::string Vector = std::string(1, (char)CPT_Vector) + std::string(12, '\0');
	const std::string Float = std::string(1, (char)CPT_Float) + std::string(4, '\0');
	// A slot's bytes: a bone name's index and number, then zeros.
	const std::string Slot = std::string(1, (char)CPT_Struct) + std::string(1, (char)sizeof(FAttachmentSlot))
		+ std::string(sizeof(FAttachmentSlot), '\0');
	return {
		Call(0, Int),
		Call(3, Text("9223372036854775807") + Text("1")),
		Call(6, Text("-9223372036854775808") + Text("-1")),
		Call(7, Text("7") + Text("")),
		Call(10, Text("Gulim")),
		Call(15, Int + std::string(1, (char)CPT_ObjectReference) + "\x02"),
		Call(16, std::string(1, (char)CPT_ObjectReference) + "\x01"),
		Call(17, Name("FuzzMeshes.Plate") + Name("BodyAnim")),
		Call(18, Name("Bip01 R Hand") + Object(3) + Vector + Vector),
		Call(20, Name("Walk") + Float + Float),
		Call(24, Int),
		Call(27, Text("Puppy") + Text("egg")),
		Call(30, Object(3) + Slot),
		Call(29, Int),
	};
}
