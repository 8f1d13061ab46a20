// The input handler's changes: the turn keys' axis command from the client options' turn
// speed, keys by code, and the console-typing alias only in the developer console mode.
#include "TileLevelsFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	// Client options that answer CameraTurnSpeed with Speed, or leave the value alone.
	class UTurnSpeedOption : public UClientOption
	{
		DECLARE_CLASS(UTurnSpeedOption, UClientOption, 0, EngineTests)

	public:
		UTurnSpeedOption() = default;
		// These are static so that a test can set the answer without holding the option object.
		// They outlive a test, so SetUp gives all three their starting values again.
		static inline FLOAT Speed = 0.f;
		static inline UBOOL bAnswers = 1;
		static inline TArray<FString> Asked;
		void GetOption(const TCHAR* Name, FLOAT& Value) override
		{
			// Recorded before bAnswers is looked at, so a question that gets no answer still
			// counts in Asked.
			Asked.AddItem(FString(Name));
			if (bAnswers && appStricmp(Name, TEXT("CameraTurnSpeed")) == 0)
				Value = Speed;
		}
	};
	IMPLEMENT_CLASS(UTurnSpeedOption)

	class InputCommands : public FTileLevelsTest
	{
	protected:
		UGameEngine* Engine = nullptr;
		UViewport* Viewport = nullptr;
		UInput* Input = nullptr;
		APlayerController* Player = nullptr;
		FOutputDeviceRecorder Out;

		void SetUp() override
		{
			FTileLevelsTest::SetUp();
			Engine = ConstructObject<UGameEngine>();
			Engine->GLevel = Main;
			Main->Engine = Engine;
			Engine->Client = ConstructObject<UClient>();
			Engine->Client->Engine = Engine;
			Engine->ClientOption = ConstructObject<UTurnSpeedOption>();
			Viewport = Engine->Client->NewViewport(FName(TEXT("Viewport0")));
			Input = Viewport->Input;
			Input->Viewport = Viewport;
			Player = Place<APlayerController>(Main, FVector(0, 0, 0));
			Viewport->Actor = Player;
			// All four keys carry the same binding, so the sign in the expected commands can only
			// come from the key itself.
			for (const TCHAR* Key : {TEXT("Left"), TEXT("A"), TEXT("Right"), TEXT("D")})
				Input->SetBind(FName(Key), TEXT("Turn"));
			UTurnSpeedOption::Speed = 90.f;
			UTurnSpeedOption::bAnswers = 1;
			UTurnSpeedOption::Asked.Empty();
		}
		void TearDown() override
		{
			UTurnSpeedOption::Asked.Empty();
			FTileLevelsTest::TearDown();
		}
		// The command Process recorded for the key's action, or "(none)" when it recorded none.
		FString Run(EInputKey Key, EInputAction Action = IST_Press)
		{
			// Comparing the count before and after keeps an older entry from passing for this
			// key's command. A key that was handled without a record gives "(handled, none)".
			const INT Before = Input->KeyCommands.Num();
			const UBOOL bHandled = Input->Process(Out, Key, Action, 0.25f);
			if (Input->KeyCommands.Num() == Before)
				return bHandled ? FString(TEXT("(handled, none)")) : FString(TEXT("(none)"));
			const UInput::FKeyCommand& Last = Input->KeyCommands.Last();
			EXPECT_EQ(Last.Key, Key);
			EXPECT_EQ(Last.Action, Action);
			EXPECT_EQ(Last.Delta, 0.25f);
			return Last.Command;
		}
	};
}

TEST_F(InputCommands, TheTurnKeysTurnAtTheOptionsSpeed)
{
	const FLOAT NaN = std::numeric_limits<FLOAT>::quiet_NaN();
	const FLOAT Infinity = std::numeric_limits<FLOAT>::infinity();
	// The speed is written with one decimal, so 12.34 gives 12.3. Zero is a valid speed and keeps
	// its sign in the text, while negative, NaN and infinite values fall back to 60.
	struct FCase
	{
		FLOAT Speed;
		const TCHAR* Left;
		const TCHAR* Right;
	} Cases[] = {
		{90.f, TEXT("Axis aBaseX Speed=-90.0"), TEXT("Axis aBaseX Speed=+90.0")},
		{65.f, TEXT("Axis aBaseX Speed=-65.0"), TEXT("Axis aBaseX Speed=+65.0")},
		{12.34f, TEXT("Axis aBaseX Speed=-12.3"), TEXT("Axis aBaseX Speed=+12.3")},
		{0.f, TEXT("Axis aBaseX Speed=-0.0"), TEXT("Axis aBaseX Speed=+0.0")},
		{-1.f, TEXT("Axis aBaseX Speed=-60.0"), TEXT("Axis aBaseX Speed=+60.0")},
		{NaN, TEXT("Axis aBaseX Speed=-60.0"), TEXT("Axis aBaseX Speed=+60.0")},
		{Infinity, TEXT("Axis aBaseX Speed=-60.0"), TEXT("Axis aBaseX Speed=+60.0")},
		{-Infinity, TEXT("Axis aBaseX Speed=-60.0"), TEXT("Axis aBaseX Speed=+60.0")},
	};
	for (const FCase& Case : Cases)
	{
		// Changed while the bindings stay as they are: the new value shows in the next command
		// because the option is asked again for each key event.
		UTurnSpeedOption::Speed = Case.Speed;
		EXPECT_TEXTEQ(Run(IK_Left), Case.Left) << Case.Speed;
		EXPECT_TEXTEQ(Run(IK_A, IST_Hold), Case.Left) << Case.Speed;
		EXPECT_TEXTEQ(Run(IK_Right, IST_Hold), Case.Right) << Case.Speed;
		EXPECT_TEXTEQ(Run(IK_D, IST_Release), Case.Right) << Case.Speed;
	}
	ASSERT_GT(UTurnSpeedOption::Asked.Num(), 0);
	EXPECT_TEXTEQ(UTurnSpeedOption::Asked(0), TEXT("CameraTurnSpeed"));
}

TEST_F(InputCommands, WithoutAnAnswerOrOptionsOrAPlayerTheSpeedIs60)
{
	// GetOption now leaves Value alone, so the 60 is what the caller had put there before asking.
	UTurnSpeedOption::bAnswers = 0;
	EXPECT_TEXTEQ(Run(IK_Left, IST_Hold), TEXT("Axis aBaseX Speed=-60.0"));
	// Answering again with 90, so a 60 from here on shows that the option object was not reached.
	// The removals below add up; none is undone.
	UTurnSpeedOption::bAnswers = 1;
	Engine->ClientOption = nullptr;
	EXPECT_TEXTEQ(Run(IK_Left, IST_Hold), TEXT("Axis aBaseX Speed=-60.0"));
	Main->Engine = nullptr;
	EXPECT_TEXTEQ(Run(IK_Right), TEXT("Axis aBaseX Speed=+60.0"));
	Viewport->Actor = nullptr;
	EXPECT_TEXTEQ(Run(IK_Right), TEXT("Axis aBaseX Speed=+60.0"));
	// Only the first of the four runs reached the option object, and it was counted although it
	// gave no answer.
	EXPECT_EQ(UTurnSpeedOption::Asked.Num(), 1);
}

TEST_F(InputCommands, UnboundKeysAreIgnoredAndOtherKeysKeepTheirBindings)
{
	// A null command takes the binding away.
	Input->SetBind(FName(TEXT("Left")), nullptr);
	EXPECT_TEXTEQ(Run(IK_Left), TEXT("(none)"));
	EXPECT_TEXTEQ(Run(IK_Up), TEXT("(none)"));
	EXPECT_TEXTEQ(Run((EInputKey)0xFF), TEXT("(none)"));
	EXPECT_EQ(UTurnSpeedOption::Asked.Num(), 0) << "no binding, no question";

	Input->SetBind(FName(TEXT("F1")), TEXT("CRACKURL Base"));
	Input->SetBind(FName(TEXT("Up")), TEXT("MoveForward"));
	// The release has to come before the press: Out is never cleared, so once the press has
	// written "Map: Base" its absence could no longer be checked.
	EXPECT_TEXTEQ(Run(IK_F1, IST_Release), TEXT("CRACKURL Base"));
	EXPECT_FALSE(Out.Contains(TEXT("Map: Base"))) << "only a press runs it here";
	EXPECT_TEXTEQ(Run(IK_F1), TEXT("CRACKURL Base"));
	EXPECT_TRUE(Out.Contains(TEXT("Map: Base")));
	EXPECT_TEXTEQ(Run(IK_Up, IST_Hold), TEXT("MoveForward"));
	EXPECT_EQ(UTurnSpeedOption::Asked.Num(), 0);

	// The keys pressed and let go.
	EXPECT_EQ(Input->PressedKeys.FindItemIndex(FName(TEXT("F1"))), 0);
	EXPECT_TEXTEQ(Run(IK_F1, IST_Release), TEXT("CRACKURL Base"));
	// Empty after F1's release, so neither the presses of unbound keys nor the hold of Up had left
	// an entry.
	EXPECT_EQ(Input->PressedKeys.Num(), 0);
}

TEST_F(InputCommands, TheTypeAliasRunsOnlyInTheDeveloperConsoleMode)
{
	Input->Aliases.AddItem(UInput::FAlias{FName(TEXT("Type")), TEXT("CRACKURL Typed")});
	Input->Aliases.AddItem(UInput::FAlias{FName(TEXT("Greet")), TEXT("CRACKURL Hello")});
	// Puts the former value back when the test ends, whatever is assigned to GIsHacked further
	// down.
	TGuardValue<INT> Hacked(GIsHacked, 0);
	// Exec reports the command as taken although the alias does not run. The same holds in other
	// letter cases, with words after it, and through the viewport.
	EXPECT_TRUE(Input->Exec(TEXT("Type"), Out));
	EXPECT_TRUE(Input->Exec(TEXT("TYPE say hello"), Out));
	EXPECT_TRUE(Viewport->Exec(TEXT("type"), Out));
	EXPECT_FALSE(Out.Contains(TEXT("Map: Typed")));
	EXPECT_TRUE(Input->Exec(TEXT("greet"), Out));
	EXPECT_TRUE(Out.Contains(TEXT("Map: Hello")));
	EXPECT_FALSE(Input->Exec(TEXT("Unknown"), Out));
	// The whole word has to match: "Types" is not taken as "Type" with something behind it.
	EXPECT_FALSE(Input->Exec(TEXT("Types"), Out));

	GIsHacked = 1;
	EXPECT_TRUE(Input->Exec(TEXT("Type"), Out));
	EXPECT_TRUE(Out.Contains(TEXT("Map: Typed")));

	// Without an alias of that name, Type is still taken while the mode is off.
	Input->Aliases.Empty();
	EXPECT_FALSE(Input->Exec(TEXT("Type"), Out));
	GIsHacked = 0;
	EXPECT_TRUE(Input->Exec(TEXT("Type"), Out));
}
