// The skill books of the full player form: the books with their skills' client
// information, the learned skills' core states and the second-skill book.
#include "World/APlayerServerInfo.h"

#include "Net/UnZorNetUtil.h"
#include "Player/UnSkill.h"

namespace
{
	// A class name taken from a message is one plain piece of the book's path.
	template <class TBook>
	TBook* LoadBook(const FString& ClassName)
	{
		if (!appIsPlainPackageName(*ClassName))
			return nullptr;
		const FString Path = FString(TEXT("SkillBooks.")) + ClassName;
		UClass* Class = UObject::StaticLoadClass(TBook::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
		return Class ? ConstructObject<TBook>(Class) : nullptr;
	}

	// The scratch objects that absorb the records of skills no book holds, one of
	// each per process. A handle notices when the object system has let one go.
	template <class T>
	T* Scratch(FObjectHandle& Handle)
	{
		if (T* Object = Handle.Get<T>())
			return Object;
		T* Object = ConstructObject<T>();
		Handle = Object->GetHandle();
		return Object;
	}
	FObjectHandle GScratchClientInfoSkill, GScratchCoreSkill, GScratchSecondSkill;
}

USkillBook* APlayerServerInfo::FindSkillBook(const FString& Name)
{
	for (USkillBook* Book : SkillBooks)
		if (Book && Book->BookName == Name)
			return Book;
	return nullptr;
}

void APlayerServerInfo::ReadSkillBooks(InPMsg* Msg)
{
	const INT BookCount = (SBYTE)Msg->ReadByte();
	Msg->ReadEntries(BookCount, [&](INT) {
		const FString BookName = Msg->ReadText();
		USkillBook* Book = LoadBook<USkillBook>(BookName + TEXT("Book"));
		if (Book)
			Book->BookName = BookName;
		Msg->ReadEntries(Msg->ReadInt(), [&](INT) {
			const FString SkillName = Msg->ReadText();
			USkill* Skill = Book ? Book->FindSkill(*SkillName) : nullptr;
			if (Skill)
				Skill->BookName = BookName;
			else
				Skill = Scratch<USkill>(GScratchClientInfoSkill);
			Skill->SerializeClientInfoFrom(Msg);
		});
		if (Book)
		{
			Book->BookFlags |= 1;
			SkillBooks.AddItem(Book);
		}
	});
}

void APlayerServerInfo::ReadLearnedSkills(InPMsg* Msg)
{
	Msg->ReadEntries(Msg->ReadInt(), [&](INT) {
		const FString SkillName = Msg->ReadText();
		const FString BookName = Msg->ReadText();
		USkillBook* Book = FindSkillBook(BookName);
		USkill* Skill = Book ? Book->FindSkill(*SkillName) : nullptr;
		if (Skill)
		{
			Skill->SerializeCoreFrom(Msg);
			Skill->bEnabled = 1;
		}
		else
		{
			Scratch<USkill>(GScratchCoreSkill)->SerializeCoreFrom(Msg);
		}
	});
}

void APlayerServerInfo::ReadSecondSkillBook(InPMsg* Msg)
{
	USecondSkillBook* Book = LoadBook<USecondSkillBook>(Job.ToString() + TEXT("SecondSkillBook"));
	Msg->ReadEntries(Msg->ReadInt(), [&](INT) {
		const FString Name = Msg->ReadText();
		USecondSkill* Skill = Book ? Book->FindSkill(*Name) : nullptr;
		(Skill ? Skill : Scratch<USecondSkill>(GScratchSecondSkill))->SerializeCoreFrom(Msg);
	});
	if (Book)
		for (USecondSkill* Skill : Book->Skills)
			if (Skill && appStrcmp(*Skill->SkillName, TEXT("Transformation")) == 0)
			{
				Skill->LocalizedName =
					Localize(TEXT("SecondSkillInfoBox"), TEXT("Transformation"), TEXT("ZorvanthaUI"));
				Skill->SkillText2 =
					Localize(TEXT("SecondSkillInfoBox"), TEXT("TransformationDesc"), TEXT("ZorvanthaUI"));
				Skill->bCoreFlag = bTransformEnable;
			}
	SkillBook2nd = Book;
}
