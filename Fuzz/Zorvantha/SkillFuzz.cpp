// A skill's client information and core state, and a second skill's core state.
#include "FuzzSeeds.h"
#include "MessageFuzz.h"

using namespace ZorTest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	USecondSkill* Skill = ConstructObject<USecondSkill>();
	try
	{
		// The remainder picks the reader, so every choice value reaches one: 5 % 3 = 2 runs the
		// default.
		switch (Input.Choice % 3)
		{
		case 0:
			Skill->SerializeClientInfoFrom(&Input.Msg);
			break;
		case 1:
			// The qualified name bypasses virtual dispatch, so USkill's own reader runs although
			// the object is a USecondSkill.
			Skill->USkill::SerializeCoreFrom(&Input.Msg);
			break;
		default:
			Skill->SerializeCoreFrom(&Input.Msg);
			break;
		}
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FMessageBuilder Info(3003);
	Info.Str("Fire Ball").Str("burns").Bool(true).Int(1).Byte(2).Byte(1).Int(2).Byte(3).Int(4);
	Info.Byte(1).Str("Range").Int(5);
	FMessageBuilder Core(3003);
	Core.Byte(1).Int(2).Bool(true).Bool(false).Int(3).Bool(true).Float(1.5f).Int(4).Int(5).Int(6).Int(7).Int(8);
	FMessageBuilder Second(3003);
	Second.Str("Forge").Str("makes").Int(1).Int(2).Int(3).Int(4);
	// Each choice must match its case in the switch above, or the message starts at the wrong
	// reader.
	return {ZorFuzz::Seed(0, Info), ZorFuzz::Seed(1, Core), ZorFuzz::Seed(2, Second)};
}
