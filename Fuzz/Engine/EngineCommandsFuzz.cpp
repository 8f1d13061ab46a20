// Console lines for the viewport and the game engine: the game's light, fog, renderer switch,
// tile query, language and screenshot commands, the level's fog, the input's aliases (Type
// among them) and, for each line, the key of its first character through the turn-key
// binding. Beyond crashes, a finding is a file made anywhere but the screenshot folder, a
// screenshot that is not the viewport's 24-bit bitmap, or a switch left outside 0 and 1.
#include "Engine.h"
#include "FuzzSeeds.h"
#include "QuietWorld.h"
#include "TestFolder.h"

#include <cstdint>
#include <cstdlib>

namespace
{
	const INT MaxLines = 32;
	const INT ViewX = 5, ViewY = 3;
	const INT ShotBytes = 54 + ((ViewX * 3 + 3) & ~3) * ViewY;

	void Require(bool bHolds)
	{
		if (!bHolds)
			std::abort();
	}

	// The run's folder: the program works in its System/, so the screenshots go to ScreenShot/.
	const FTestFolder& RunFolder()
	{
		static const FTestFolder Folder("zorcmdfuzz-");
		static const bool bEntered = [] {
			Require(GFileManager->MakeDirectory(*Folder.Text("System")));
			Require(GFileManager->SetDefaultDirectory(*Folder.Text("System")));
			return true;
		}();
		(void)bEntered;
		return Folder;
	}

	// Checks what the lines left on disk and removes the screenshots.
	void CheckFiles(const FTestFolder& Folder)
	{
		for (const FString& Name : GFileManager->FindFiles(*Folder.Text("*"), 1, 1))
			Require(Name == TEXT("System") || Name == TEXT("ScreenShot"));
		Require(GFileManager->FindFiles(*Folder.Text("System/*"), 1, 1).Num() == 0);
		for (const FString& Name : GFileManager->FindFiles(*Folder.Text("ScreenShot/*"), 1, 1))
		{
			const FString Path = Folder.Text("ScreenShot/") + Name;
			Require(Name.Len() == 13 && Name.Left(4) == TEXT("Shot") && Name.Right(4) == TEXT(".bmp"));
			TArray<BYTE> Bytes;
			Require(GFileManager->ReadFile(*Path, Bytes) && Bytes.Num() == ShotBytes && Bytes(0) == 'B');
			Require(GFileManager->Delete(*Path, 1));
		}
		GScreenShotNumber = -1;
	}

	template <class T>
	T* Place(ULevel* Level)
	{
		TGuardValue<UBOOL> Editor(GIsEditor, 1);
		return (T*)Level->SpawnActor(T::StaticClass(), NAME_None, FVector(0.f, 0.f, 0.f));
	}

	// A level with a zone 1 whose terrain has a sector, and a sun light behind two actors.
	ULevel* NewLevel(const TCHAR* Package)
	{
		ULevel* Level = new (UObject::CreatePackage(nullptr, Package), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		AZoneInfo* Zone = Place<AZoneInfo>(Level);
		Level->Model->NumZones = 2;
		Level->Model->Zones[1].ZoneActor = Zone;
		ATerrainInfo* Terrain = Place<ATerrainInfo>(Level);
		UTerrainSector* Sector = new (Terrain->GetOuter()) UTerrainSector;
		Sector->Info = Terrain;
		Sector->QuadsX = Sector->QuadsY = 1;
		Terrain->Sectors.AddItem(Sector);
		Zone->Terrains.AddItem(Terrain);
		Place<ALight>(Level)->LightEffect = LE_Sunlight;
		return Level;
	}

	void RunLines(const FString& Text, UBOOL bTiled)
	{
		TGuardValue<INT> Tiled(UObject::GIsZorMap, bTiled);
		UGameEngine* Engine = ConstructObject<UGameEngine>();
		ULevel* Main = NewLevel(TEXT("Base"));
		Engine->GLevel = Main;
		Main->Engine = Engine;
		for (INT i = 0; i < 2; i++)
		{
			Main->TileLevels[i] = NewLevel(i ? TEXT("37-54") : TEXT("36-54"));
			Main->TileLevels[i]->MainLevel = Main;
		}
		Engine->Client = ConstructObject<UClient>();
		Engine->Client->Engine = Engine;
		UViewport* Viewport = Engine->Client->NewViewport(FName(TEXT("Viewport0")));
		Viewport->SetSize(ViewX, ViewY);
		UInput* Input = Viewport->Input;
		Input->Viewport = Viewport;
		Input->Aliases.AddItem(UInput::FAlias{FName(TEXT("Type")), TEXT("Tree")});
		Input->Aliases.AddItem(UInput::FAlias{FName(TEXT("Dark")), TEXT("AmbientColor 0 0 0")});
		for (const TCHAR* Key : {TEXT("Left"), TEXT("A"), TEXT("Right"), TEXT("D"), TEXT("F1")})
			Input->SetBind(FName(Key), TEXT("Tree"));
		APlayerController* Player = Place<APlayerController>(Main);
		Player->myHUD = Place<AHUD>(Main);
		Viewport->Actor = Player;
		UGameEngine::DynamicLevels[36][54].State = ZOR_TILE_LOADED;

		FOutputDeviceNull Ar;
		const std::u16string& All = Text.GetText();
		size_t Start = 0;
		for (INT i = 0; i < MaxLines && Start <= All.size(); i++)
		{
			size_t End = All.find(u'\n', Start);
			if (End == std::u16string::npos)
				End = All.size();
			const FString Line(All.substr(Start, End - Start));
			Start = End + 1;
			FuzzTry([&] {
				if (!Viewport->Exec(*Line, Ar))
					Engine->Exec(*Line, Ar);
				if (Line.Len())
					Input->Process(Ar, (EInputKey)(Line[0] & 0xFF), (EInputAction)(Line.Len() % 5), 0.1f);
			});
			Require(GFilterStaticMesh == 0 || GFilterStaticMesh == 1);
			Require(GDrawTree == 0 || GDrawTree == 1);
			Require(GDisableNotifyAnimStep == 0 || GDisableNotifyAnimStep == 1);
			Require(GFogRate != 0.f);
		}
		UGameEngine::DynamicLevels[36][54].Reset();
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	// The first byte: bit 0 the tiled world, bit 1 the developer console mode.
	return {
		"1SHOT\nSHOT\nCHECKMAPLOADED 36 54\nCHECKMAPLOADED 80 0\nLANGEXT\nTree\n",
		"1AmbientColor 10  20 30\nSunColor 5\t266 20\nFOGRATE 0.5\nFOGRATE\nBRIGHTNESSFACTOR 300\n",
		"0NOTIFYANIMSTEP\nNOTIFYANIMSTEP 0\nFILTERSTATICMESH 1\nFILTERSTATICMESH\nNight 1\nType\nDark\n",
		"3FOG 500 8000\nFogColor 255 128 256\nA\nD\n%\nshot\nType\n",
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FQuietWorld::Get();
	const FTestFolder& Folder = RunFolder();
	if (Size == 0)
		return 0;
	const FString Text = appFromUtf8(reinterpret_cast<const char*>(Data + 1), (INT)(Size - 1));
	const UBOOL bTiled = Data[0] & 1;
	const INT SavedHacked = GIsHacked;
	GIsHacked = (Data[0] >> 1) & 1;
	UObject::StaticInit();
	RunLines(Text, bTiled);
	UObject::StaticExit();
	GIsHacked = SavedHacked;
	CheckFiles(Folder);
	return 0;
}
