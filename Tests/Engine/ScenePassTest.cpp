/*
 * Checks which actors the scene pass calls and in what order. Recording actors and a recording
 * game info append "Name.Hook" entries to one shared journal, and the tests compare it with the
 * expected list. The ScenePass fixture wires an engine, a viewport and a player by hand and
 * renders a camera node directly, while DrawScene runs a frame of a started engine. The journal
 * outlives a test, so it has to be emptied before each use.
 */
#include "EngineFixture.h"
#include "TileLevelsFixture.h"

#include <functional>

// What the scene pass called, in order ("Name.Hook").
static TArray<FString> GSceneJournal;

// An actor that journals its frame and render hooks; a hook may be given more to do.
class ASceneRecordingActor : public AActor
{
	DECLARE_CLASS(ASceneRecordingActor, AActor, 0, EngineTests)

public:
	ASceneRecordingActor() = default;

	// Called at the end of Note with the hook's name; a test uses it to destroy actors in the
	// middle of a pass.
	std::function<void(const TCHAR* Hook)> OnHook;
	// The level and viewport of the last frame hook's node, and the last render interface.
	ULevel* NodeLevel = nullptr;
	UViewport* NodeViewport = nullptr;
	FRenderInterface* LastRI = nullptr;
	// What PostGetFrame returns, so a test can see whether the value changes which later hooks are
	// called.
	INT PostGetFrameResult = 0;

	void PreGetFrame(FLevelSceneNode* Node) override
	{
		NodeLevel = Node->Level;
		NodeViewport = Node->Viewport;
		Note(TEXT("PreGetFrame"));
	}
	// Updates NodeLevel but not NodeViewport, which keeps what PreGetFrame stored.
	INT PostGetFrame(FLevelSceneNode* Node) override
	{
		NodeLevel = Node->Level;
		Note(TEXT("PostGetFrame"));
		return PostGetFrameResult;
	}
	void PreRender(UViewport* Viewport, FRenderInterface* RI) override
	{
		(void)Viewport;
		LastRI = RI;
		Note(TEXT("PreRender"));
	}
	void PostRender(UViewport* Viewport, FRenderInterface* RI) override
	{
		(void)Viewport;
		LastRI = RI;
		Note(TEXT("PostRender"));
	}

private:
	void Note(const TCHAR* Hook)
	{
		// Journalled before OnHook runs, so a hook that destroys its own actor still leaves its
		// entry.
		GSceneJournal.AddItem(FString::Printf(TEXT("%s.%s"), GetName(), Hook));
		if (OnHook)
			OnHook(Hook);
	}
};

class ASceneRecordingGame : public AGameInfo
{
	DECLARE_CLASS(ASceneRecordingGame, AGameInfo, 0, EngineTests)

public:
	ASceneRecordingGame() = default;

	void PreRender(UViewport* Viewport, FRenderInterface* RI) override
	{
		(void)Viewport;
		(void)RI;
		// A fixed prefix instead of the object's name, so the expected lists need not know what
		// the spawned game info is called.
		GSceneJournal.AddItem(TEXT("Game.PreRender"));
	}
	void PostRender(UViewport* Viewport, FRenderInterface* RI) override
	{
		(void)Viewport;
		(void)RI;
		GSceneJournal.AddItem(TEXT("Game.PostRender"));
	}
};

IMPLEMENT_CLASS(ASceneRecordingActor)
IMPLEMENT_CLASS(ASceneRecordingGame)

namespace
{
	// The tile fixture's main level and three tiles, a game engine whose client net driver holds
	// a recording game info, and a viewport whose player stands in the main level.
	class ScenePass : public FTileLevelsTest
	{
	protected:
		UGameEngine* Engine = nullptr;
		UViewport* Viewport = nullptr;
		APlayerController* Player = nullptr;
		UMesh* Mesh = nullptr;
		FRenderInterface RI;

		void SetUp() override
		{
			// Has to come first, since Main and the tiles used below belong to the base fixture.
			FTileLevelsTest::SetUp();
			GSceneJournal.Empty();
			Engine = ConstructObject<UGameEngine>();
			GGameEngine = Engine;
			Engine->GLevel = Main;
			Engine->ClientNetDriver = ConstructObject<UClientNetDriver>();
			Engine->ClientNetDriver->Level = Main;
			// The pass is expected to find the game info through the client net driver; a test
			// clears this field to see both of its calls disappear.
			Engine->ClientNetDriver->GameInfo = Place<ASceneRecordingGame>(Main, FVector());
			Viewport = new UViewport;
			Viewport->SetSize(4, 4);
			// The player stands in Main, which makes Main the level the view starts from.
			Player = Place<APlayerController>(Main, FVector());
			Viewport->Actor = Player;
			Mesh = ConstructObject<UMesh>();
		}
		void TearDown() override
		{
			Engine->ClientNetDriver = nullptr;
			GSceneJournal.Empty();
			FTileLevelsTest::TearDown();
		}

		// A recording actor named Name in exactly Level, drawn as a mesh when bMesh.
		ASceneRecordingActor* Add(ULevel* Level, const TCHAR* Name, UBOOL bMesh = 1)
		{
			// The guard ends with this function, so the spawn runs with GIsEditor set while the
			// rendering later does not depend on it.
			TGuardValue<UBOOL> Editor(GIsEditor, 1);
			ASceneRecordingActor* Actor =
				Cast<ASceneRecordingActor>(Level->SpawnActor(ASceneRecordingActor::StaticClass(), FName(Name)));
			EXPECT_NE(Actor, nullptr);
			// EXPECT_NE records a failure but does not stop, so the pointer is tested again before
			// use.
			if (Actor && bMesh)
			{
				Actor->DrawType = DT_Mesh;
				Actor->Mesh = Mesh;
			}
			return Actor;
		}
		void Render()
		{
			// Looks from the origin, unrotated, with a field of view of 90, and hands over the
			// fixture's own interface so that a test can compare the pointer.
			FCameraSceneNode(Viewport, Player, FVector(), FRotator(), 90.f).Render(&RI);
		}
	};
}

TEST_F(ScenePass, FramesOfTheMeshActorsThenPreRenderThenPostRenderOverEveryLevelDrawn)
{
	ASceneRecordingActor* M = Add(Main, TEXT("M"));
	Add(Main, TEXT("Sprite"), 0);
	// Has a mesh but is hidden, and so must not appear in the journal at all.
	Add(Main, TEXT("Hidden"))->bHidden = 1;
	// Drawn as a mesh but without one: it gets the render hooks and no frame hooks, just like the
	// sprite.
	ASceneRecordingActor* NoMesh = Add(Main, TEXT("NoMesh"));
	NoMesh->Mesh = nullptr;
	Add(Tiles[0], TEXT("T0"));
	Add(Tiles[2], TEXT("T2"));
	// A tile slot whose level hangs on no main level is not drawn.
	ULevel* Loose = NewLevel(TEXT("Loose"));
	Main->TileLevels[3] = Loose;
	Add(Loose, TEXT("Loose"));
	// A result other than zero must not cost M its render hooks.
	M->PostGetFrameResult = 1;

	Render();
	// Each phase runs over all drawn levels before the next begins: frame hooks, then PreRender,
	// then PostRender, with the game info's calls around the whole. Main comes before the tiles,
	// and slot 2 before slot 0.
	const TArray<FString> Expected = {TEXT("Game.PreRender"), TEXT("M.PreGetFrame"), TEXT("M.PostGetFrame"),
		TEXT("T2.PreGetFrame"), TEXT("T2.PostGetFrame"), TEXT("T0.PreGetFrame"), TEXT("T0.PostGetFrame"),
		TEXT("M.PreRender"), TEXT("Sprite.PreRender"), TEXT("NoMesh.PreRender"), TEXT("T2.PreRender"),
		TEXT("T0.PreRender"), TEXT("M.PostRender"), TEXT("Sprite.PostRender"), TEXT("NoMesh.PostRender"),
		TEXT("T2.PostRender"), TEXT("T0.PostRender"), TEXT("Game.PostRender")};
	EXPECT_EQ(GSceneJournal, Expected);
	EXPECT_EQ(M->LastRI, &RI);
	EXPECT_EQ(M->NodeLevel, Main);
	EXPECT_EQ(M->NodeViewport, Viewport);
}

TEST_F(ScenePass, OutsideTheTiledWorldOnlyTheViewLevelAndNoGamePreRender)
{
	// With this flag off, the tile's actor must not be called, and the game info gets its
	// PostRender but no PreRender.
	UObject::GIsZorMap = 0;
	Add(Main, TEXT("M"));
	Add(Tiles[0], TEXT("T0"));
	Render();
	EXPECT_EQ(GSceneJournal, (TArray<FString>{TEXT("M.PreGetFrame"), TEXT("M.PostGetFrame"), TEXT("M.PreRender"),
								 TEXT("M.PostRender"), TEXT("Game.PostRender")}));

	// Without a current level the game info's post-render is left out; without a driver both.
	GSceneJournal.Empty();
	Engine->GLevel = nullptr;
	Render();
	EXPECT_FALSE(GSceneJournal.ContainsItem(TEXT("Game.PostRender")));
	UObject::GIsZorMap = 1;
	Engine->GLevel = Main;
	Engine->ClientNetDriver->GameInfo = nullptr;
	GSceneJournal.Empty();
	Render();
	// Two actors, M and T0, with four hooks each make the 8 entries.
	EXPECT_EQ(GSceneJournal.Num(), 8) << "both levels' actors";
	EXPECT_FALSE(GSceneJournal.ContainsItem(TEXT("Game.PreRender")));
	EXPECT_FALSE(GSceneJournal.ContainsItem(TEXT("Game.PostRender")));
}

TEST_F(ScenePass, ASeparateMapIsDrawnAlone)
{
	ULevel* Dungeon = NewLevel(TEXT("Dungeon"));
	Engine->GStaticLevel = Dungeon;
	Add(Main, TEXT("M"));
	Add(Tiles[0], TEXT("T0"));
	// Added without a mesh, so D has render hooks only. Main and its tiles are not called while
	// the static level is set.
	Add(Dungeon, TEXT("D"), 0);
	Render();
	EXPECT_EQ(GSceneJournal, (TArray<FString>{TEXT("Game.PreRender"), TEXT("D.PreRender"), TEXT("D.PostRender"),
								 TEXT("Game.PostRender")}));
	Engine->GStaticLevel = nullptr;
}

TEST_F(ScenePass, ActorsAHookDestroysArePassedOverFromThenOn)
{
	ASceneRecordingActor* SelfDestroying = Add(Main, TEXT("A"));
	ASceneRecordingActor* Destroyer = Add(Main, TEXT("B"));
	ASceneRecordingActor* Victim = Add(Main, TEXT("C"));
	ASceneRecordingActor* Late = Add(Tiles[0], TEXT("D"));
	// A goes away in its first hook, so even its PostGetFrame is missing from the expected list.
	SelfDestroying->OnHook = [&](const TCHAR* Hook)
	{
		if (appStrcmp(Hook, TEXT("PreGetFrame")) == 0)
			Main->DestroyActor(SelfDestroying);
	};
	Destroyer->OnHook = [&](const TCHAR* Hook)
	{
		if (appStrcmp(Hook, TEXT("PreRender")) == 0)
		{
			// By now C and D have had both frame hooks, so they lose only their render hooks. B
			// destroys neither itself nor its level and goes on to PostRender.
			Main->DestroyActor(Victim);
			Tiles[0]->DestroyActor(Late);
			// What is destroyed meanwhile may even be freed.
			Main->CleanupDestroyed(1);
		}
	};
	Render();
	EXPECT_EQ(GSceneJournal,
		(TArray<FString>{TEXT("Game.PreRender"), TEXT("A.PreGetFrame"), TEXT("B.PreGetFrame"), TEXT("B.PostGetFrame"),
			TEXT("C.PreGetFrame"), TEXT("C.PostGetFrame"), TEXT("D.PreGetFrame"), TEXT("D.PostGetFrame"),
			TEXT("B.PreRender"), TEXT("B.PostRender"), TEXT("Game.PostRender")}));
}

namespace
{
	class DrawScene : public FEngineTest
	{
	};
}

TEST_F(DrawScene, EachFrameRunsTheScenePassOnTheViewportsRenderInterface)
{
	StartEngine();
	GSceneJournal.Empty();
	UViewport* Viewport = Engine->Client->Viewports(0);
	ASceneRecordingActor* Actor =
		Cast<ASceneRecordingActor>(Engine->GLevel->SpawnActor(ASceneRecordingActor::StaticClass(), FName(TEXT("A"))));
	ASSERT_NE(Actor, nullptr);
	// The actor was given no mesh, so one frame brings just the two render hooks.
	Frame();
	EXPECT_EQ(GSceneJournal, (TArray<FString>{TEXT("A.PreRender"), TEXT("A.PostRender")}));
	EXPECT_EQ(Actor->LastRI, Viewport->RI.get());
	EXPECT_EQ(Engine->GRenDev->Locks, 1);
	EXPECT_EQ(Engine->GRenDev->Unlocks, 1);
	EXPECT_EQ(Engine->GRenDev->FramesPresented, 1);

	// A lock without an interface draws no scene; the frame is still presented.
	Engine->GRenDev->bLockGivesNoInterface = 1;
	Frame();
	// The journal was not emptied after the first frame, so 2 means that the second added nothing.
	EXPECT_EQ(GSceneJournal.Num(), 2);
	EXPECT_EQ(Engine->GRenDev->FramesPresented, 2);
	GSceneJournal.Empty();
}
