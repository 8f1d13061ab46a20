/*
 * Parses the login lines of a script, already split into words, into the login options that the
 * login service later consults. Accounts and keys are stored as the same type and share one option
 * parser; a key simply sits in the User field. An accepted statement switches the login on, and a
 * refused one returns false with the reason in why.
 */
#include "LoginScript.h"

namespace AreaTest
{

	namespace
	{
		using Words = std::vector<std::string>;

		// T is deduced from the bounds and the target together, so these must have the same type
		// or T must be named, as the server-set call does.
		template <class T>
		bool ParseInteger(const std::string& word, T low, T high, T& value)
		{
			return ParseDecimal(word, value) && value >= low && value <= high;
		}

		// The options after the texts of an account or a key, from words[at] on.
		bool ParseAccountOptions(const Words& words, size_t at, LoginAccount& account, std::string& why)
		{
			// Each option moves i past its own words. Unlike last in the lobby script, an option
			// may be repeated and the later one wins: code 3 code 4 leaves 4.
			for (size_t i = at; i < words.size();)
			{
				const std::string& option = words[i];
				if (option == "code" && i + 1 < words.size() && ParseInteger(words[i + 1], 0, 255, account.Code))
					i += 2;
				else if (option == "server-set" && i + 2 < words.size()
					&& ParseScriptText(words[i + 1], account.ServerSetName)
					&& ParseInteger<int32_t>(words[i + 2], INT32_MIN, INT32_MAX, account.ServerSetId))
					i += 3;
				else if (option == "developer" && i + 1 < words.size() && (words[i + 1] == "0" || words[i + 1] == "1"))
				{
					account.Developer = words[i + 1] == "1";
					i += 2;
				}
				else
				{
					why = "expected code N (0 to 255), server-set NAME ID or developer 0|1 at " + option;
					return false;
				}
			}
			return true;
		}
	}

	bool AccountStatement(const Words& words, ServerScript& script, std::string& why)
	{
		LoginAccount account;
		if (words.size() < 3 || !ParseScriptText(words[1], account.User) || !ParseScriptText(words[2], account.Password))
		{
			why = "account takes USER PASSWORD, then its options";
			return false;
		}
		if (!ParseAccountOptions(words, 3, account, why))
			return false;
		script.Options.Login.Enabled = true;
		// Repeated users are not refused here. The lookup takes the first match, so the earlier
		// line is the one that counts.
		script.Options.Login.Accounts.push_back(std::move(account));
		return true;
	}

	bool AuthKeyStatement(const Words& words, ServerScript& script, std::string& why)
	{
		LoginAccount key;
		if (words.size() < 2 || !ParseScriptText(words[1], key.User))
		{
			why = "auth-key takes KEY, then its options";
			return false;
		}
		// Options start at word 2, one earlier than for an account, because a key has no password.
		if (!ParseAccountOptions(words, 2, key, why))
			return false;
		script.Options.Login.Enabled = true;
		script.Options.Login.AuthKeys.push_back(std::move(key));
		return true;
	}

	bool LoginAnswerStatement(const Words& words, ServerScript& script, std::string& why)
	{
		LoginOptions& login = script.Options.Login;
		login.Enabled = true;
		if (words.size() == 2 && words[1] == "reply")
			login.Answer = LoginAnswerMode::Reply;
		else if (words.size() == 2 && words[1] == "none")
			login.Answer = LoginAnswerMode::None;
		else if (words.size() == 2 && words[1] == "close")
			login.Answer = LoginAnswerMode::Close;
		else
		{
			OutPacket packet;
			// The words reply, none and close are tested first, so only other forms reach the
			// packet parser. Its own reason is replaced by the general one below.
			if (words.size() < 2 || !ParseScriptPacket(words, 1, packet, why))
			{
				why = "login-answer takes reply, none, close or a packet";
				return false;
			}
			// Packet lines in a row add up, while a packet after another mode starts a new list.
			// Packets A and B are both kept; A, then none, then B keeps only B.
			if (login.Answer != LoginAnswerMode::Packets)
				login.AnswerPackets.clear();
			login.Answer = LoginAnswerMode::Packets;
			login.AnswerPackets.push_back(std::move(packet));
		}
		return true;
	}

	bool BadLoginCodeStatement(const Words& words, ServerScript& script, std::string& why)
	{
		// The number is parsed straight into the options, with no local copy in between.
		if (words.size() != 2 || !ParseInteger(words[1], 0, 255, script.Options.Login.BadLoginCode))
		{
			why = "bad-login-code takes a number up to 255";
			return false;
		}
		script.Options.Login.Enabled = true;
		return true;
	}

}
