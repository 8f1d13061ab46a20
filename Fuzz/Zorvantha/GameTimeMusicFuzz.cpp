// The game manager's game-time and music readers over any body, with an environment and a
// music player bound (the first byte picks the reader; bit 7 sets bNoTimeUpdate).
#include "FuzzSeeds.h"
#include "MessageFuzz.h"

using namespace ZorTest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	try
	{
		AGameManager* Manager = ConstructObject<AGameManager>();
		Manager->Environment = ConstructObject<AEnvironment>();
		Manager->MusicPlayer = ConstructObject<AMusicPlayer>();
		Manager->bNoTimeUpdate = (Input.Choice & 0x80) != 0;
		if (Input.Choice & 1)
			Manager->SerializeFromBGMInfo(&Input.Msg);
		else
			Manager->SerializeFromTime(&Input.Msg);
		// What was read never lies outside the body.
		const AMusicPlayer* Music = Manager->MusicPlayer;
		if ((Music->DayMusic.Num() + Music->NightMusic.Num()) * 4 > Input.Msg.Length)
			__builtin_trap();
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FMessageBuilder Time(3450);
	Time.Int(365);
	FMessageBuilder Music(22001);
	Music.Int(2).Str("Meadow").Str("Sunrise").Int(1).Str("Owl");
	FMessageBuilder Huge(22001);
	Huge.Int(0x7FFFFFFF).Str("Meadow").Int(-1);
	return {ZorFuzz::Seed(0, Time), ZorFuzz::Seed(0x80, Time), ZorFuzz::Seed(1, Music), ZorFuzz::Seed(1, Huge)};
}
