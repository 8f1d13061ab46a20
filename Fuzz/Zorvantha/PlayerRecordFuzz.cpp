// The three forms of the player record: the full form with its bags and skill
// books, the near-player form and the short character form.
#include "FuzzSeeds.h"
#include "MessageFuzz.h"
#include "Support/PlayerRecords.h"
#include "Support/TestSkillBooks.h"

using namespace ZorTest;

namespace
{
	// The order is tied to the seeds' choice bytes 0, 1 and 2. Other values wrap, so 200 picks
	// entry 2, SerializeFromAvas.
	void (APlayerServerInfo::*const Forms[])(InPMsg*) = {&APlayerServerInfo::SerializeFrom,
		&APlayerServerInfo::SerializeFromNewPlr, &APlayerServerInfo::SerializeFromAvas};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The record is read straight from the message, with no level, controller or interface around
	// it. A body that ends in an FError is a normal outcome.
	ZorFuzz::FInput Input(Data, Size);
	APlayerServerInfo* Record = ConstructObject<APlayerServerInfo>();
	try
	{
		(Record->*Forms[Input.Choice % 3])(&Input.Msg);
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FPlayerRecord Full;
	// Books, learned skills and second skills are filled in so that the seed reaches the loops
	// over nested lists.
	Full.Books = {{"Warrior", {{"Slash", "Slash!", true, 1}, {"Kick", "?", false, 2}}}};
	Full.Learned = {{"Slash", "Warrior", 3}, {"Stab", "Warrior", 4}};
	Full.SecondSkills = {{"Forge", 1}, {"Transformation", 0}};
	FMessageBuilder Own(3003);
	AppendFullPlayer(Own, Full);
	FMessageBuilder Near(3400);
	FNearPlayerRecord NearRecord;
	NearRecord.Worn = {{3, "Cap"}, {12, "LadianesLordRing"}};
	AppendNearPlayer(Near, NearRecord);
	FMessageBuilder Short(3002);
	Short.Str("Cale").Str("Human").Int(1).Str("Archer").Int(2).Str("").Str("").Str("").Str("").Str("H").Str("A");
	Short.Str("B").Str("Veros").Int(3).Bytes(std::string(16, '\0'));
	// The short form's seed ends with 25 zero bytes, one for each slot.
	for (int Slot = 0; Slot < 25; Slot++)
		Short.Byte(0);
	return {ZorFuzz::Seed(0, Own), ZorFuzz::Seed(1, Near), ZorFuzz::Seed(2, Short)};
}
