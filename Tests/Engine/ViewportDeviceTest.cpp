// The viewport's device commands: what each answers and records, with and without a render
// device, and which resolutions SETRES takes.
#include "ObjectSystemFixture.h"
#include "Engine.h"
#include "Utf16Printers.h"

#include <vector>

namespace
{
	// Each test calls Start itself rather than relying on a SetUp, because the choice of a render
	// device has to be made before the first command runs.
	class ViewportDevice : public FObjectSystemTest
	{
	protected:
		UGameEngine* Engine = nullptr;
		UViewport* Viewport = nullptr;

		// The client is linked to the engine in both directions before it makes the viewport. With
		// bRenderDevice 0, GRenDev is left unset and RenderDevice() answers null.
		void Start(UBOOL bRenderDevice)
		{
			Engine = ConstructObject<UGameEngine>();
			Engine->Client = ConstructObject<UClient>();
			Engine->Client->Engine = Engine;
			Viewport = Engine->Client->NewViewport(FName(TEXT("Viewport0")));
			Viewport->SetSize(640, 480);
			if (bRenderDevice)
			{
				Engine->GRenDev = ConstructObject<URenderDevice>();
				// The ids are set in hex but answered as decimal text: 0x10DE comes back as 4318
				// and 0x28 as 40.
				Engine->GRenDev->VendorId = 0x10DE;
				Engine->GRenDev->DeviceId = 0x28;
			}
		}
		void TearDown() override
		{
			delete Engine;
			FObjectSystemTest::TearDown();
		}
		// The handled flag and the answer.
		std::pair<UBOOL, FString> Run(const TCHAR* Cmd)
		{
			// A fresh device for each command keeps earlier answers out of this one.
			FStringOutputDevice Answer;
			const UBOOL bHandled = Viewport->Exec(Cmd, Answer);
			return {bHandled, FString(*Answer)};
		}
	};
}

TEST_F(ViewportDevice, AnswersAndRecords)
{
	Start(1);
	EXPECT_EQ(Run(TEXT("GETDEVICE VENDOR")), std::make_pair((UBOOL)1, FString(TEXT("4318"))));
	EXPECT_EQ(Run(TEXT("getdevice device")), std::make_pair((UBOOL)1, FString(TEXT("40"))));
	EXPECT_EQ(Run(TEXT("GETDEVICE NAME")).first, 0);
	EXPECT_EQ(Run(TEXT("GETCURRENTRES")), std::make_pair((UBOOL)1, FString(TEXT("640x480"))));
	EXPECT_EQ(Run(TEXT("TOGGLEFULLSCREEN")).first, 1);
	EXPECT_TRUE(Viewport->bFullscreen);
	EXPECT_EQ(Run(TEXT("USED3DCURSOR 1")).first, 1);
	EXPECT_TRUE(Viewport->bUseD3DCursor);
	// Only handled commands are recorded, in order and in the caller's letter case. GETDEVICE NAME
	// ran third but was not handled, so it is absent.
	EXPECT_EQ(Viewport->DeviceCommands,
		(TArray<FString>{TEXT("GETDEVICE VENDOR"), TEXT("getdevice device"), TEXT("GETCURRENTRES"),
			TEXT("TOGGLEFULLSCREEN"), TEXT("USED3DCURSOR 1")}));
}

TEST_F(ViewportDevice, WithoutRenderDeviceTheAdapterIsNotAnswered)
{
	Start(0);
	EXPECT_EQ(Viewport->RenderDevice(), nullptr);
	EXPECT_EQ(Run(TEXT("GETDEVICE VENDOR")), std::make_pair((UBOOL)0, FString()));
	EXPECT_EQ(Viewport->DeviceCommands.Num(), 0);
}

TEST_F(ViewportDevice, SetResTakesOnlyASize)
{
	Start(1);
	struct FCase
	{
		const TCHAR* Cmd;
		INT X, Y;
	};
	// The cases share one viewport, so a refused size shows as the 1024x768 left by the first
	// case. Each side may run from 1 to 8192: 8193 is refused, 8192x1 is taken. The separator must
	// be a small x, and a third number spoils the size.
	const std::vector<FCase> Cases = {
		{TEXT("SETRES 1024x768"), 1024, 768},
		{TEXT("SETRES 800x600x32"), 1024, 768},
		{TEXT("SETRES READY"), 1024, 768},
		{TEXT("SETRES 0x600"), 1024, 768},
		{TEXT("SETRES 8193x600"), 1024, 768},
		{TEXT("SETRES 99999999999x1"), 1024, 768},
		{TEXT("SETRES 800X600"), 1024, 768},
		{TEXT("SETRES"), 1024, 768},
		{TEXT("SETRES 8192x1"), 8192, 1},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Run(Case.Cmd).first, 1) << appToUtf8(Case.Cmd);
		EXPECT_EQ(Viewport->SizeX, Case.X) << appToUtf8(Case.Cmd);
		EXPECT_EQ(Viewport->SizeY, Case.Y) << appToUtf8(Case.Cmd);
	}
	// A refused size still counts as handled and is recorded, so all nine commands are in the
	// list.
	EXPECT_EQ(Viewport->DeviceCommands.Num(), (INT)Cases.size());
}
