// The config members of a config class, from the bytes of its ini section: every line is
// a key and a value, the repeated key of a structure array among them. The object is
// made (which reads its members) and every element read back.
#include "FuzzSeeds.h"
#include "QuietWorld.h"

#include <cstdint>

namespace
{
	struct FFuzzRecord
	{
		INT Values[10] = {};
	};

	struct FFuzzEntry
	{
		FString Name;
		INT Count = 0;
		FLOAT Scale = 0.f;
		BYTE Level = 0;
		// A bit-field has no address or offset to take, so this member is described with
		// CONFIG_BIT below, where the others use CONFIG_MEMBER.
		BITFIELD bFlag : 1 = 0;
		FName Tag;
		TArray<FString> Parts;
		TArray<FFuzzRecord> Records;

		static const FConfigStruct& StaticConfigStruct()
		{
			// Built once, on the first call, and shared by reference afterwards. A member added to
			// the structure has to be listed here as well.
			static const FConfigStruct Struct = MakeConfigStruct<FFuzzEntry>(TEXT("FuzzEntry"),
				{CONFIG_MEMBER(FFuzzEntry, Name), CONFIG_MEMBER(FFuzzEntry, Count), CONFIG_MEMBER(FFuzzEntry, Scale),
					CONFIG_MEMBER(FFuzzEntry, Level), CONFIG_BIT(FFuzzEntry, bFlag), CONFIG_MEMBER(FFuzzEntry, Tag),
					CONFIG_MEMBER(FFuzzEntry, Parts), CONFIG_MEMBER(FFuzzEntry, Records)});
			return Struct;
		}
	};
}

class UFuzzConfigObject : public UObject
{
	DECLARE_CLASS(UFuzzConfigObject, UObject, CLASS_Config, CoreFuzz)

public:
	UFuzzConfigObject() = default;
	INT Limit = 0;
	FString Title;
	UBOOL bEnabled = 0;
	TArray<FFuzzEntry> Entries;

	void StaticConstructor()
	{
		GetClass()->AddConfigMember(CONFIG_MEMBER(UFuzzConfigObject, Limit));
		GetClass()->AddConfigMember(CONFIG_MEMBER(UFuzzConfigObject, Title));
		GetClass()->AddConfigMember(CONFIG_BOOL(UFuzzConfigObject, bEnabled));
		GetClass()->AddConfigMember(CONFIG_MEMBER(UFuzzConfigObject, Entries));
	}
};

IMPLEMENT_CLASS(UFuzzConfigObject)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FQuietWorld& World = FQuietWorld::Get();
	// The header comes first, so the input's bytes start inside this section and a plain "Limit=4"
	// already sets a member. Passing Size keeps zero bytes within the string.
	World.Folder.Folder.Write(
		"System/FuzzConfig.ini", "[CoreFuzz.FuzzConfigObject]\n" + std::string((const char*)Data, Size));
	FConfigCacheIni Config;
	Config.Init(TEXT("FuzzConfig.ini"), TEXT("FuzzUser.ini"), 0);
	// Declared after Config and so destroyed before it: GConfig is put back while Config still
	// exists.
	TGuardValue<FConfigCache*> UseConfig(GConfig, &Config);
	UObject::StaticInit();
	try
	{
		UFuzzConfigObject* Object = ConstructObject<UFuzzConfigObject>();
		INT Total = Object->Title.Len();
		// Reads back the strings, numbers and names the parser stored. The sum itself is
		// discarded; a bad element shows up as a crash while it is read.
		for (const FFuzzEntry& Entry : Object->Entries)
		{
			Total += Entry.Name.Len() + Entry.Count + Entry.Level + (INT)Entry.bFlag + Entry.Tag.GetIndex();
			for (const FString& Part : Entry.Parts)
				Total += Part.Len();
		}
		(void)Total;
	}
	catch (const FError&)
	{
	}
	// Outside the try block, so the object system is also shut down after an FError and the next
	// input can start it again.
	UObject::StaticExit();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	// Plain members first, then escaped quotes, spaces around names, nested structures and an
	// empty entry. The last seed has an unknown member with nested brackets and a quote that is
	// never closed.
	return {
		"Limit=4\nTitle=Test\nbEnabled=True\n",
		"Entries=(Name=\"Orc \\\"A\\\"\",Count=5,Scale=1.5,Level=3,bFlag=True,Tag=Boss,Parts=(\"a, b\",c))\n"
		"Entries=( Name = Elf , Records=((Values=1),(Values=2)) )\nEntries=()\n",
		"Entries=(Name=A,Unknown=(x,(y,(z))))\nEntries=(Name=\"B)\nEntries=(Parts=(a,(b)))\n",
	};
}
