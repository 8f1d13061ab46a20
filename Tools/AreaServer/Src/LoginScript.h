// The login statements of the server's script (see the folder's README):
//   account USER PASSWORD [code N] [server-set NAME ID] [developer 0|1]
//   auth-key KEY [code N] [server-set NAME ID] [developer 0|1]
//   login-answer reply|none|close|PACKET
//   bad-login-code N
// A text is an ASCII word, or hex:HEX for any bytes.
#pragma once

#include "ServerScript.h"

#include <string>
#include <vector>

namespace AreaTest
{

	bool AccountStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool AuthKeyStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool LoginAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool BadLoginCodeStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);

}
