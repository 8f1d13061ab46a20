// The recording audio's music: handles as scripted (0 a failed start), else counted, and
// every start and stop recorded.
#include "ObjectSystemFixture.h"
#include "Engine.h"
#include "Utf16Printers.h"

namespace
{
	class AudioMusic : public FObjectSystemTest
	{
	};
}

TEST_F(AudioMusic, StartsAnswerWithTheScriptedHandlesThenCountAndStopsAreRecorded)
{
	UAudioSubsystem* Audio = ConstructObject<UAudioSubsystem>();
	Audio->MusicAnswers = {7, 0};
	EXPECT_EQ(Audio->PlayMusic(TEXT("Day.ogg"), 2.f), 7);
	EXPECT_EQ(Audio->PlayMusic(TEXT("Night.ogg"), 1.5f), 0) << "a failed start";
	EXPECT_EQ(Audio->PlayMusic(TEXT("Day.ogg"), 2.f), 1);
	EXPECT_EQ(Audio->PlayMusic(TEXT("Day.ogg"), 2.f), 2);
	Audio->StopMusic(2, 2.f);
	EXPECT_EQ(Audio->Calls,
		(TArray<FString>{TEXT("PlayMusic Day.ogg 2.000000"), TEXT("PlayMusic Night.ogg 1.500000"),
			TEXT("PlayMusic Day.ogg 2.000000"), TEXT("PlayMusic Day.ogg 2.000000"), TEXT("StopMusic 2 2.000000")}));
	delete Audio;
}
