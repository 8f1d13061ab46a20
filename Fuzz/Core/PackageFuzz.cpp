// The package reader and linker, from the bytes of a package file: the whole package is
// loaded, then its level "MyLevel" again for a map cell, in one call and one state per call.
#include "CellPackage.h"
#include "FuzzSeeds.h"
#include "QuietWorld.h"

#include <cstdint>

namespace
{
	const TCHAR* const PackageName = TEXT("Fuzz");

	void LoadWhole()
	{
		UObject::LoadPackage(nullptr, PackageName, LOAD_Throw | LOAD_NoWarn);
	}

	void LoadForCell(INT X, INT bIncremental)
	{
		// Far more calls than a package of this size takes.
		for (INT Call = 0; Call < 100000; Call++)
		{
			const INT State = UObject::GDynamicObjLoadInfo[X][0].State;
			if (State == DYNOBJ_STATE_DONE || State == DYNOBJ_STATE_FAILED)
				return;
			UObject::ZOR_StaticLoadObject(UCellTestLevel::StaticClass(), nullptr, TEXT("Fuzz.MyLevel"), nullptr,
				LOAD_NoWarn, nullptr, X, 0, bIncremental);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FQuietWorld& World = FQuietWorld::Get();
	World.WritePackage("Fuzz", Data, Size);

	UObject::StaticInit();
	FuzzTry([] { LoadWhole(); });
	UObject::StaticExit();

	UObject::StaticInit();
	FuzzTry([] { LoadForCell(0, 0); });
	FuzzTry([] { LoadForCell(1, 1); });
	UObject::StaticExit();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FQuietWorld::Get();
	UObject::StaticInit();
	std::vector<std::string> Seeds;
	auto Add = [&](const TArray<BYTE>& Bytes) { Seeds.emplace_back((const char*)Bytes.GetData(), Bytes.Num()); };
	FCellPackageSpec Plain;
	Add(BuildCellPackage("Fuzz", Plain));
	FCellPackageSpec Meshes;
	Meshes.ActorCount = 4;
	Meshes.StaticMeshActors = 2;
	Meshes.bExtras = 1;
	Add(BuildCellPackage("Fuzz", Meshes));
	FCellPackageSpec NoModel;
	NoModel.bModel = 0;
	NoModel.ActorCount = 120;
	Add(BuildCellPackage("Fuzz", NoModel));

	// Structures with parents, and an import of the package's own level.
	FPackageBuilder Builder{FName(PackageName)};
	const INT StructClass = Builder.AddObjectImport(UStruct::StaticClass());
	const INT ItemClass = Builder.AddObjectImport(UCellTestItem::StaticClass());
	const INT Self = Builder.AddPackageImport(FName(PackageName));
	const INT OwnLevel =
		Builder.AddImport(FName(TEXT("TestSupport")), FName(TEXT("CellTestLevel")), Self, FName(TEXT("MyLevel")));
	// A structure's data: its parent, next field and children.
	auto StructBytes = [](INT Super) {
		TArray<BYTE> Bytes;
		FBufferWriter Ar(Bytes);
		INT Next = 0, Children = 0;
		Ar << Super << Next << Children;
		return Bytes;
	};
	const INT Base = Builder.AddExport(StructClass, FName(TEXT("Base")), StructBytes(0));
	Builder.AddExport(
		StructClass, FName(TEXT("Derived")), StructBytes(Base), FPackageBuilder::DefaultExportFlags, 0, Base);
	TArray<BYTE> Item;
	FBufferWriter Ar(Item);
	INT Value = 5, Ref = OwnLevel;
	Ar << Value << Ref;
	Builder.AddExport(ItemClass, FName(TEXT("Item")), Item);
	Add(Builder.Build());
	UObject::StaticExit();
	return Seeds;
}
