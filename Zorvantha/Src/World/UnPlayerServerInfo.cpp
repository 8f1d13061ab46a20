/*
 * Manages what a player record owns and derives. The worn items and the bag are created on first
 * request, so the message readers can fill them without setting them up. Destroy releases these
 * lists and the pet's, then empties the books and shortcuts before the base class finishes.
 */
#include "World/APlayerServerInfo.h"

#include "Player/UnInventory.h"
#include "Player/UnSkill.h"
#include "Startup/ZorEventNames.h"

#include <cmath>

IMPLEMENT_CLASS(APlayerServerInfo)

UWornItems* APlayerServerInfo::GetWornItems()
{
	if (!WornItems)
		WornItems = ConstructObject<UWornItems>();
	check(WornItems);
	return WornItems;
}

UZorvanthaInventory* APlayerServerInfo::GetInventory()
{
	if (!Inventory)
		Inventory = ConstructObject<UZorvanthaInventory>();
	check(Inventory);
	return Inventory;
}

void APlayerServerInfo::SetAlignment(INT Value)
{
	guard(APlayerServerInfo::SetAlignment);
	if (Value == 0)
	{
		AlignmentGrade = 0;
		return;
	}
	FLOAT V = (FLOAT)Value;
	// The logarithm of 1 is 0, the same grade as no alignment, so 1 is raised to 1.9 and gives 29,
	// below the 32 of value 2. The sign is put back afterwards: -1024 gives -320.
	if (Value == 1)
		V += 0.9f;
	else if (Value == -1)
		V -= 0.9f;
	// At most 32 x 31: no conversion can overflow.
	const INT Grade = (INT)(32.0 * std::log2((DOUBLE)std::fabs(V)));
	AlignmentGrade = V > 0.f ? Grade : -Grade;
	unguard;
}

void APlayerServerInfo::Destroy()
{
	guard(APlayerServerInfo::Destroy);
	// Pointers to the members are used so that each one can be set to null after its list is
	// deleted.
	for (UZorvanthaItemList** List :
		{(UZorvanthaItemList**)&WornItems, (UZorvanthaItemList**)&Inventory, (UZorvanthaItemList**)&PetInventory})
		if (*List)
		{
			(*List)->ConditionalDestroy();
			delete *List;
			*List = nullptr;
		}
	for (USkillBook* Book : SkillBooks)
		if (Book)
			Book->ClearSkills();
	SkillBooks.Empty();
	Shortcuts.Empty();
	Super::Destroy();
	unguard;
}

void APlayerServerInfo::eventItemAmountUpdate(UZorvanthaItem* Item)
{
	FItemEventParms Parms{Item};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_ItemAmountUpdate), &Parms);
}
