// SHOT: the numbered bitmap in the screenshot folder beside files already there, the HUD's
// message, and every way it writes nothing; the bitmap read back by a reader of its own.
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "TileLevelsFixture.h"
#include "Platform/UnBitmapFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
	const FName NAME_AddMessage(TEXT("AddMessage"));

	// A 24-bit bitmap file read back: its header fields, and its pixels as 0x00RRGGBB from the
	// top row down; empty pixels when the file does not hold what its header says.
	struct FBitmapRead
	{
		// Compression starts at -1 because 0 is the value the test expects; a header that was
		// never read cannot pass for a good one.
		INT Width = 0, Height = 0, Bits = 0, Compression = -1, Offset = 0, FileSize = 0;
		std::vector<DWORD> Pixels;

		explicit FBitmapRead(const std::string& File)
		{
			// Reads four bytes, lowest first, or gives -1 when they would reach past the end. The
			// top byte is widened to DWORD before the shift, since it may not fit a signed INT.
			auto Dword = [&](size_t At) -> INT {
				return At + 4 <= File.size() ? (INT)((BYTE)File[At] | (BYTE)File[At + 1] << 8 | (BYTE)File[At + 2] << 16
													   | (DWORD)(BYTE)File[At + 3] << 24)
											 : -1;
			};
			// 54 bytes are the file header of 14 and the info header of 40, whose own size stands
			// at offset 14. Without them the fields keep their starting values.
			if (File.size() < 54 || File[0] != 'B' || File[1] != 'M' || Dword(14) != 40)
				return;
			FileSize = Dword(2);
			Offset = Dword(10);
			Width = Dword(18);
			Height = Dword(22);
			Bits = (BYTE)File[28] | (BYTE)File[29] << 8;
			Compression = Dword(30);
			// Rows are padded to a multiple of four bytes: a width of 3 has 9 bytes of colour and
			// takes 12.
			const size_t Row = ((size_t)Width * 3 + 3) / 4 * 4;
			// The size has to match exactly, neither short nor with bytes left over. The header
			// fields stay readable even when this returns without pixels.
			if (Bits != 24 || Width <= 0 || Height <= 0 || (size_t)Offset + Row * Height != File.size())
				return;
			// A positive height means that the bottom row is stored first, so the last row is read
			// first to get the picture from the top down.
			for (INT Y = Height - 1; Y >= 0; Y--)
				for (INT X = 0; X < Width; X++)
				{
					const size_t At = Offset + Row * Y + 3 * X;
					// The file holds blue, green, red; putting the first byte lowest gives
					// 0x00RRGGBB.
					Pixels.push_back((BYTE)File[At] | (BYTE)File[At + 1] << 8 | (BYTE)File[At + 2] << 16);
				}
			// A padding byte other than zero empties the pixels, which then fails the caller's
			// comparison.
			for (INT Y = 0; Y < Height; Y++)
				for (size_t Pad = (size_t)Width * 3; Pad < Row; Pad++)
					if (File[Offset + Row * Y + Pad] != 0)
						Pixels.clear();
		}
	};

	// The real file manager, with scripted answers where a test asks for them.
	class FScriptedFileManager : public FFileManagerLinux
	{
	public:
		// Makes every number look taken, so the search for a free one runs to its end.
		UBOOL bEveryFileExists = 0;
		UBOOL bCreateFails = 0;
		UBOOL FileExists(const TCHAR* Filename) override
		{
			return bEveryFileExists || FFileManagerLinux::FileExists(Filename);
		}
		ECreateNewFile CreateNewFile(const TCHAR* Filename, const BYTE* Data, INT Count) override
		{
			// When set, the real call is not made and nothing reaches the disk.
			return bCreateFails ? CREATENEW_Failed : FFileManagerLinux::CreateNewFile(Filename, Data, Count);
		}
	};

	// The program runs in <folder>/System, so the screenshot folder is <folder>/ScreenShot.
	class ScreenShot : public FTileLevelsTest
	{
	protected:
		FTestFolder Folder{"zorshot-"};
		FString SavedDirectory;
		std::unique_ptr<FScopedBaseDir> BaseDir;
		FConfigCacheIni Config;
		FScriptedFileManager Files;
		UViewport* Viewport = nullptr;
		APlayerController* Player = nullptr;
		AHUD* HUD = nullptr;
		FScriptEventRecorder Events;
		FOutputDeviceRecorder Out;

		void SetUp() override
		{
			FTileLevelsTest::SetUp();
			// The number is global. At -1 the next shot searches the folder for a free one; any
			// other value is used without a search.
			GScreenShotNumber = -1;
			Folder.Write("System/Zorvantha.int", "[Progress]\nScreenShot=Saved as %s.\n");
			// Numbers 0 and 1 are taken, so the first shot of most tests gets 2.
			Folder.Write("ScreenShot/Shot00000.bmp", "taken");
			Folder.Write("ScreenShot/Shot00001.bmp", "taken");
			SavedDirectory = GFileManager->GetDefaultDirectory();
			// The shot's path is relative, "..\ScreenShot", so the directory has to be System
			// before any command runs.
			ASSERT_TRUE(GFileManager->SetDefaultDirectory(*Folder.Text("System")));
			BaseDir = std::make_unique<FScopedBaseDir>(Folder.Text("System/"));
			Config.Init(TEXT("Missing.ini"), TEXT("MissingUser.ini"), 0);
			GConfig = &Config;
			Viewport = ConstructObject<UViewport>();
			Viewport->SetSize(3, 2);
			// Six pixels, the top row first. The fourth has a zero top byte, unlike the others,
			// and must still come out as 0xA0B0C0.
			const DWORD Colours[] = {0xFF102030, 0xFF405060, 0xFF708090, 0x00A0B0C0, 0xFFD0E0F0, 0xFF010203};
			for (INT i = 0; i < 6; i++)
				Viewport->Pixels(i) = Colours[i];
			Player = Place<APlayerController>(Main, FVector(0, 0, 0));
			HUD = Place<AHUD>(Main, FVector(0, 0, 0));
			Player->myHUD = HUD;
			Viewport->Actor = Player;
			Events.Attach(AHUD::StaticClass(), NAME_AddMessage);
		}
		void TearDown() override
		{
			// Undoes the global changes of SetUp while the fixture's members still exist: GConfig
			// points at one of them, and the current directory lies inside the test folder.
			Events.Detach();
			GConfig = nullptr;
			BaseDir.reset();
			GFileManager->SetDefaultDirectory(*SavedDirectory);
			GScreenShotNumber = -1;
			FTileLevelsTest::TearDown();
		}
		// The result says that the command was recognised, not that a file was written; it is true
		// in the failing cases too.
		UBOOL Shot() { return Viewport->Exec(TEXT("SHOT"), Out); }
		FString LastMessage() const
		{
			const FRecordedEvent* Event = Events.FindLast(NAME_AddMessage);
			// Parameter 1 is the text, after the type. Without any message the result is an empty
			// string.
			return Event ? Event->Params(1).Value.String : FString();
		}
	};
}

TEST_F(ScreenShot, TheFirstShotTakesTheFirstFreeNumberAndTheNextOnesCountOnWithoutSearching)
{
	EXPECT_TRUE(Shot());
	ASSERT_TRUE(Folder.Exists("ScreenShot/Shot00002.bmp"));
	// Holds the number for the next shot, not the one just used.
	EXPECT_EQ(GScreenShotNumber, 3);
	ASSERT_EQ(Events.Count(NAME_AddMessage), 1);
	const FRecordedEvent* Message = Events.FindLast(NAME_AddMessage);
	EXPECT_TEXTEQ(Message->ToString(),
		FString::Printf(TEXT("%s.AddMessage(Type=1, Text=\"Saved as ..\\ScreenShot\\Shot00002.bmp.\", Color=-1)"),
			HUD->GetName()));

	FBitmapRead Bitmap(Folder.Read("ScreenShot/Shot00002.bmp"));
	EXPECT_EQ(Bitmap.Width, 3);
	EXPECT_EQ(Bitmap.Height, 2);
	EXPECT_EQ(Bitmap.Bits, 24);
	EXPECT_EQ(Bitmap.Compression, 0);
	EXPECT_EQ(Bitmap.Offset, 54);
	// Two rows of 12 bytes, each with 9 bytes of colour and 3 of padding, after the 54 of the
	// headers.
	EXPECT_EQ(Bitmap.FileSize, 54 + 2 * 12);
	EXPECT_EQ(Bitmap.Pixels, (std::vector<DWORD>{0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203}));

	// The free number 0 is not looked for again.
	GFileManager->Delete(*Folder.Text("ScreenShot/Shot00000.bmp"));
	// The command is also accepted in lower case.
	EXPECT_TRUE(Viewport->Exec(TEXT("shot"), Out));
	EXPECT_TRUE(Folder.Exists("ScreenShot/Shot00003.bmp"));
	EXPECT_FALSE(Folder.Exists("ScreenShot/Shot00000.bmp"));
	EXPECT_TEXTEQ(LastMessage(), TEXT("Saved as ..\\ScreenShot\\Shot00003.bmp."));
	EXPECT_EQ(GScreenShotNumber, 4);
	EXPECT_FALSE(Log.Contains(TEXT("Screenshot not taken")));
	EXPECT_FALSE(Log.Contains(TEXT("Failed")));
}

TEST_F(ScreenShot, AFileThereAlreadyIsKeptAndTheReasonLogged)
{
	// Set by hand, so no search takes place and the shot runs straight into the file that is
	// there.
	GScreenShotNumber = 1;
	EXPECT_TRUE(Shot());
	EXPECT_EQ(Folder.Read("ScreenShot/Shot00001.bmp"), "taken");
	EXPECT_TRUE(Log.Contains(TEXT("Screenshot not taken: ..\\ScreenShot\\Shot00001.bmp exists already")));
	EXPECT_EQ(Events.Count(NAME_AddMessage), 0);
	EXPECT_EQ(GScreenShotNumber, 2) << "the number is used up all the same";
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Folder.Exists("ScreenShot/Shot00002.bmp"));
}

TEST_F(ScreenShot, WithoutTheFolderTheShotGoesToTheCurrentFolder)
{
	// rmdir removes only an empty folder, so the files have to go first.
	GFileManager->Delete(*Folder.Text("ScreenShot/Shot00000.bmp"));
	GFileManager->Delete(*Folder.Text("ScreenShot/Shot00001.bmp"));
	ASSERT_EQ(rmdir((Folder.Path() + "ScreenShot").c_str()), 0);
	// A plain file with the folder's name makes creating the folder fail. The shot then lands in
	// System, where no number is taken yet, so it gets 0.
	Folder.Write("ScreenShot", "a file in the way");
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Log.Contains(TEXT("Failed to create directory ..\\ScreenShot")));
	EXPECT_TRUE(Folder.Exists("System/Shot00000.bmp"));
	EXPECT_TEXTEQ(LastMessage(), TEXT("Saved as Shot00000.bmp."));
}

TEST_F(ScreenShot, AFolderMadeNowIsUsed)
{
	GFileManager->Delete(*Folder.Text("ScreenShot/Shot00000.bmp"));
	GFileManager->Delete(*Folder.Text("ScreenShot/Shot00001.bmp"));
	ASSERT_EQ(rmdir((Folder.Path() + "ScreenShot").c_str()), 0);
	// This time nothing is in the way, so the command creates the missing folder itself and starts
	// at 0.
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Folder.Exists("ScreenShot/Shot00000.bmp"));
	EXPECT_FALSE(Log.Contains(TEXT("Failed")));
}

TEST_F(ScreenShot, NothingIsWrittenWhenTheFileCannotBeMadeOrNoNumberIsFree)
{
	TGuardValue<FFileManager*> UseFiles(GFileManager, &Files);
	// The search still finds 2 as free, but creating the file fails. The number counts as used all
	// the same, hence 3 below.
	Files.bCreateFails = 1;
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Log.Contains(TEXT("Screenshot not taken: ..\\ScreenShot\\Shot00002.bmp cannot be written")));
	EXPECT_EQ(GScreenShotNumber, 3);

	Files.bCreateFails = 0;
	Files.bEveryFileExists = 1;
	// Without going back to -1 the shot would take 3 at once and not search.
	GScreenShotNumber = -1;
	Log.Reset();
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Log.Contains(TEXT("Screenshot not taken: every number up to 65535 is in use in ..\\ScreenShot\\Shot")));
	EXPECT_EQ(GScreenShotNumber, -1) << "the next shot searches again";
	EXPECT_EQ(Events.Count(NAME_AddMessage), 0);
	// Still just the two files from SetUp, so neither attempt left anything behind.
	EXPECT_EQ(Files.FindFiles(*Folder.Text("ScreenShot/*"), 1, 0).Num(), 2);
}

TEST_F(ScreenShot, TheLocalisedTextIsAFormatOnlyWithExactlyOneText)
{
	// The cases share one running number, from 2 to 7, so each message names the next file and the
	// order of the lines matters. A line with two texts, another conversion or no entry gives the
	// plain "Screenshot" message, while "%%" is allowed and becomes one percent sign.
	struct FCase
	{
		const char* Line;
		const TCHAR* Message;
	} Cases[] = {
		{"ScreenShot=%s saved", TEXT("..\\ScreenShot\\Shot00002.bmp saved")},
		{"ScreenShot=%s and %s", TEXT("Screenshot ..\\ScreenShot\\Shot00003.bmp")},
		{"ScreenShot=%d", TEXT("Screenshot ..\\ScreenShot\\Shot00004.bmp")},
		{"ScreenShot=%n%s", TEXT("Screenshot ..\\ScreenShot\\Shot00005.bmp")},
		{"ScreenShot=100%% %s", TEXT("100% ..\\ScreenShot\\Shot00006.bmp")},
		{"Other=%s", TEXT("Screenshot ..\\ScreenShot\\Shot00007.bmp")},
	};
	for (const FCase& Case : Cases)
	{
		Folder.Write("System/Zorvantha.int", std::string("[Progress]\n") + Case.Line + "\n");
		// Drops what was read from the file before; otherwise the line of the previous case would
		// still be used.
		Config.Flush(1);
		EXPECT_TRUE(Shot());
		EXPECT_TEXTEQ(LastMessage(), Case.Message) << Case.Line;
	}
}

TEST_F(ScreenShot, WithoutAHudOrAPictureNothingIsShownOrWritten)
{
	// The HUD only matters for the message: the file is written without it, and below also without
	// any player.
	Player->myHUD = nullptr;
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Folder.Exists("ScreenShot/Shot00002.bmp"));
	Viewport->Actor = nullptr;
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Folder.Exists("ScreenShot/Shot00003.bmp"));
	EXPECT_EQ(Events.Count(NAME_AddMessage), 0);

	Viewport->SetSize(0, 0);
	EXPECT_TRUE(Shot());
	EXPECT_TRUE(Log.Contains(TEXT("Screenshot not taken: the viewport has no 0x0 picture")));
	Viewport->SetSize(4, 4);
	// Leaves 15 pixels for a 4x4 picture, so size and data no longer agree.
	Viewport->Pixels.Remove(0, 1);
	EXPECT_TRUE(Shot());
	EXPECT_FALSE(Folder.Exists("ScreenShot/Shot00004.bmp"));
	// The two good shots took 2 and 3, while the two without a picture used up no number.
	EXPECT_EQ(GScreenShotNumber, 4);
}

TEST(BitmapFile, RowsArePaddedToFourBytesAndBadSizesGiveNothing)
{
	// Widths 1 to 5 need 1, 2, 3, 0 and 1 bytes of padding, which covers each possible remainder.
	for (INT Width = 1; Width <= 5; Width++)
	{
		TArray<DWORD> Pixels;
		// Each channel grows at its own pace, by 1, 2 and 3 per pixel, so swapped channels or
		// pixels would show. At most 14 * 3 = 42, nothing carries into the next channel.
		for (INT i = 0; i < Width * 3; i++)
			Pixels.AddItem(0xFF000000u | (DWORD)(i * 0x010203));
		const TArray<BYTE> File = appEncodeBitmap24(Pixels, Width, 3);
		FBitmapRead Bitmap(std::string((const char*)File.GetData(), (size_t)File.Num()));
		ASSERT_EQ(Bitmap.Pixels.size(), (size_t)Width * 3) << Width;
		for (INT i = 0; i < Width * 3; i++)
			EXPECT_EQ(Bitmap.Pixels[(size_t)i], Pixels(i) & 0xFFFFFF) << Width << " " << i;
		EXPECT_EQ(Bitmap.FileSize, File.Num());
	}
	TArray<DWORD> Four;
	Four.AddZeroed(4);
	// Two pixels are 6 bytes, padded to 8 per row.
	EXPECT_EQ(appEncodeBitmap24(Four, 2, 2).Num(), 54 + 2 * 8);
	EXPECT_EQ(appEncodeBitmap24(Four, 3, 2).Num(), 0) << "fewer pixels than the size";
	EXPECT_EQ(appEncodeBitmap24(Four, 0, 2).Num(), 0);
	EXPECT_EQ(appEncodeBitmap24(Four, 2, -2).Num(), 0);
	// The product is 2 to the 40th, whose low 32 bits are zero; a count kept in 32 bits would wrap
	// and seem to fit into four pixels.
	EXPECT_EQ(appEncodeBitmap24(Four, 1 << 20, 1 << 20).Num(), 0) << "no overflow of the size";
}
