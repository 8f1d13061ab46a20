/*
 * Each statement checks its words before it sets the script's return options, so a refused line
 * changes no option and leaves its reason in why. A repeated statement replaces the earlier
 * setting.
 */
#include "ReturnScript.h"

namespace AreaTest
{

	bool ReturnAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why)
	{
		if (words.size() != 2 || (words[1] != "token" && words[1] != "none"))
		{
			why = "return-answer takes token or none";
			return false;
		}
		script.Options.Return.AnswerReturn = words[1] == "token";
		return true;
	}

	bool ReconnectAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why)
	{
		ReturnOptions& options = script.Options.Return;
		int code = 0;
		if (words.size() == 2 && (words[1] == "none" || words[1] == "close"))
		{
			options.ReconnectAnswer = words[1] == "none" ? ReconnectAnswerMode::None : ReconnectAnswerMode::Close;
			return true;
		}
		// For ok the number is never parsed and code stays 0; a written 0 is refused, so only ok
		// gives that value.
		if (words.size() != 2 || (words[1] != "ok" && !(ParseDecimal(words[1], code) && code >= 1 && code <= 255)))
		{
			why = "reconnect-answer takes ok, a code from 1 to 255, none or close";
			return false;
		}
		options.ReconnectAnswer = ReconnectAnswerMode::Reply;
		options.ReconnectCode = code;
		return true;
	}

}
