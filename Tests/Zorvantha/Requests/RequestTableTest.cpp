// The request table as a whole: each row's native is bound by its exported
// name, its guard text follows the rule, and ids are unique and never ids the
// dispatch routes.
#include "Zorvantha.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
	// A row with the full guard text, from the same macro the families use.
	ZOR_DEFINE_REQUEST_ROW(TestClanTell, 9, Plain, REQ_FullGuardText | REQ_NoPackLines, nullptr,
		ZorField::String(TEXT("Message")))
	ZOR_DEFINE_REQUEST_ROW(TestPlain, 10, Lobby, REQ_None, nullptr)
}

TEST(RequestTable, EveryRowIsANativeBoundByItsExportedName)
{
	INT Count = 0;
	const FRequestRow* const* Rows = ZorRequestRows(Count);
	ASSERT_EQ(Count, 21);
	for (INT i = 0; i < Count; i++)
	{
		const FRequestRow& Row = *Rows[i];
		SCOPED_TRACE(appToUtf8(Row.ScriptName));
		const FString Name(Row.ScriptName);
		ASSERT_EQ(Name.Left(4), FString(TEXT("Noti")));
		EXPECT_NE(appFindNative(*(FString(TEXT("intUZorNetInterfaceexec")) + Name)), nullptr);
		EXPECT_TEXTEQ(Row.GuardText, FString(TEXT("UZorNetInterface::exec")) + Name.Mid(4));
		EXPECT_EQ(Row.Fields[Row.NumFields].Kind, ERequestKind::End);
	}
	EXPECT_TEXTEQ(ZorRequestRowNotiTestClanTell.GuardText, TEXT("UZorNetInterface::execNotiTestClanTell"));
	EXPECT_EQ(ZorRequestRowNotiTestClanTell.NumFields, 1);
	EXPECT_EQ(ZorRequestRowNotiTestPlain.NumFields, 0);
	EXPECT_EQ(ZorRequestRowNotiTestPlain.Form, ERequestForm::Lobby);
}

TEST(RequestTable, IdsAreUniqueAndNoneIsRoutedByTheDispatch)
{
	std::set<INT> Routed;
#define ZOR_ROUTED_ID(Id, Name) Routed.insert(Id);
	ZOR_APP_MESSAGES(ZOR_ROUTED_ID)
#undef ZOR_ROUTED_ID
	std::map<INT, std::string> Seen;
	INT Count = 0;
	const FRequestRow* const* Rows = ZorRequestRows(Count);
	for (INT i = 0; i < Count; i++)
	{
		const FRequestRow& Row = *Rows[i];
		if (!Row.SendsMessage())
		{
			EXPECT_EQ(Row.Id, 0);
			continue;
		}
		const std::string Name = appToUtf8(Row.ScriptName);
		EXPECT_TRUE(Seen.emplace(Row.Id, Name).second) << Name << " shares " << Row.Id << " with " << Seen[Row.Id];
		EXPECT_EQ(Routed.count(Row.Id), 0u) << Name << " " << Row.Id;
	}
	EXPECT_EQ(Seen.size(), 19u);
}
