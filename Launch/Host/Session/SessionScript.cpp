/*
 * Turns script text into steps, one a line, and stops at the first line it can't read. The parser
 * cuts the text into trimmed views; FLineReader takes the keyword off the front, then the words
 * that statement needs, and copies what it keeps into the step. The views only borrow the text, so
 * nothing but those copies may outlive the parse. $NAME and {NAME} stay as written here and are
 * filled when the step is played.
 */
#include "Session/SessionScript.h"

#include <string>
#include <string_view>

namespace
{
	using FText = std::u16string;
	using FView = std::u16string_view;

	// The error texts for idle and wait spell out 3600, so they have to change along with this.
	constexpr DOUBLE MaxSeconds = 3600.0;

	// The carriage return counts as a blank, so lines ending in CR LF read the same as those
	// ending in LF.
	UBOOL IsBlank(char16_t C)
	{
		return C == u' ' || C == u'\t' || C == u'\r';
	}

	FView Trim(FView Text)
	{
		while (!Text.empty() && IsBlank(Text.front()))
			Text.remove_prefix(1);
		while (!Text.empty() && IsBlank(Text.back()))
			Text.remove_suffix(1);
		return Text;
	}

	// The first word of Text; Text keeps the rest, trimmed.
	FView TakeWord(FView& Text)
	{
		// Text must come in trimmed, since a leading blank would give an empty word. The rest is
		// trimmed again, so calls can follow each other and an empty rest means no word is left:
		// "5 log map up" gives "5" and leaves "log map up".
		size_t End = 0;
		while (End < Text.size() && !IsBlank(Text[End]))
			End++;
		const FView Word = Text.substr(0, End);
		Text = Trim(Text.substr(End));
		return Word;
	}

	FString ToString(FView Text)
	{
		return FString(Text);
	}

	// A decimal number of seconds, above 0 and at most MaxSeconds.
	UBOOL ParseSeconds(FView Word, DOUBLE& Seconds)
	{
		const std::string Narrow(Word.begin(), Word.end());
		// Digits and points only, which keeps out the signs, exponents and "inf" that stod would
		// accept.
		if (Narrow.empty() || Narrow.size() > 16 || Narrow.find_first_not_of("0123456789.") != std::string::npos)
			return 0;
		try
		{
			size_t Used = 0;
			Seconds = std::stod(Narrow, &Used);
			// stod stops at a second point: "1.2.3" uses 3 of its 5 characters and is refused. A
			// lone "." makes it throw and ends in the catch. Seconds may have been written even
			// when the result is 0, as with "0".
			return Used == Narrow.size() && Seconds > 0.0 && Seconds <= MaxSeconds;
		}
		catch (...)
		{
			return 0;
		}
	}

	UBOOL IsName(FView Word)
	{
		if (Word.empty())
			return 0;
		for (char16_t C : Word)
			if (!((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9') || C == u'_'))
				return 0;
		return 1;
	}

	// Reads one trimmed line that is not empty. It holds a view and a reference, so the text and
	// the host step names must outlive it. Each refusal returns through Fail, which fills Error
	// and gives the 0 to pass on.
	class FLineReader
	{
	public:
		FLineReader(INT InLine, FView InSource, const TArray<FString>& InHostSteps)
			: Line(InLine), Source(InSource), HostSteps(InHostSteps)
		{
		}

		UBOOL Read(FSessionStep& Step, FString& Error)
		{
			Step.Line = Line;
			Step.Source = ToString(Source);
			FView Rest = Source;
			const FView Keyword = TakeWord(Rest);
			if (Keyword == u"send" || Keyword == u"answer" || Keyword == u"print")
			{
				Step.Kind = Keyword == u"send" ? ESessionStep::Send
					: Keyword == u"answer"     ? ESessionStep::Answer
											   : ESessionStep::Print;
				// A print may be empty and then logs an empty line.
				if (Rest.empty() && Step.Kind != ESessionStep::Print)
					return Fail(Error, TEXT("takes a text"));
				Step.Text = ToString(Rest);
				return 1;
			}
			if (Keyword == u"keep")
			{
				Step.Kind = ESessionStep::Keep;
				Step.Text = ToString(TakeWord(Rest));
				if (!IsName(Step.Text.GetText()) || !Rest.empty())
					return Fail(Error, TEXT("takes a NAME"));
				return 1;
			}
			if (Keyword == u"wait")
				return ReadWait(Rest, Step, Error);
			if (Keyword == u"idle")
			{
				Step.Kind = ESessionStep::Idle;
				// The number is taken off before Rest is tested, so "idle 5 s" is refused for the
				// word left over.
				if (!ParseSeconds(TakeWord(Rest), Step.Seconds) || !Rest.empty())
					return Fail(Error, TEXT("takes SECONDS above 0, at most 3600"));
				return 1;
			}
			if (Keyword == u"host")
			{
				Step.Kind = ESessionStep::Host;
				Step.Text = ToString(TakeWord(Rest));
				// Checked while parsing, so a misspelled host step is refused before any step of
				// the script is played.
				if (HostSteps.FindItemIndex(Step.Text) == INDEX_NONE)
					return Fail(Error, TEXT("names no host step"));
				while (!Rest.empty())
					Step.Arguments.AddItem(ToString(TakeWord(Rest)));
				return 1;
			}
			if (Keyword == u"call")
				return ReadCall(Rest, Step, Error);
			return Fail(Error, TEXT("starts with no statement"));
		}

	private:
		INT Line;
		FView Source;
		const TArray<FString>& HostSteps;

		UBOOL Fail(FString& Error, const TCHAR* What) const
		{
			Error = FString::Printf(TEXT("line %i: %s: %s"), Line, *ToString(Source), What);
			return 0;
		}

		UBOOL ReadCall(FView Rest, FSessionStep& Step, FString& Error) const
		{
			static constexpr const char16_t* Types[] = {u"byte", u"int", u"bool", u"float", u"string", u"vector"};
			Step.Kind = ESessionStep::Call;
			const FView Name = TakeWord(Rest);
			if (!IsName(Name))
				return Fail(Error, TEXT("takes a native's name"));
			Step.Text = ToString(Name);
			while (!Rest.empty())
			{
				const size_t Colon = Rest.find(u':');
				// Without a colon the type is empty and matches none, so the error returns before
				// remove_prefix could be given a bad length. A missing type earlier in the line
				// fails too: "5 int:6" gives the type "5 int".
				const FView Type = Colon == FView::npos ? FView() : Rest.substr(0, Colon);
				UBOOL bKnown = 0;
				for (const char16_t* Each : Types)
					bKnown |= Type == Each;
				if (!bKnown)
					return Fail(Error, TEXT("takes TYPE:VALUE arguments (byte, int, bool, float, string, vector)"));
				Rest.remove_prefix(Colon + 1);
				FView Value;
				if (!Rest.empty() && Rest.front() == u'"')
				{
					// The search starts behind the opening quote, and there is no escape, so a
					// quoted value can't hold a double quote. From "a b" int:5 the value is a b
					// and int:5 is left for the next round.
					const size_t Close = Rest.find(u'"', 1);
					if (Close == FView::npos)
						return Fail(Error, TEXT("has a quoted text without its end"));
					Value = Rest.substr(1, Close - 1);
					Rest = Trim(Rest.substr(Close + 1));
				}
				else
					Value = TakeWord(Rest);
				// The value stays text; it is converted to its type only when the step is played,
				// after filling.
				Step.NativeArguments.AddItem(FSessionPair{ToString(Type), ToString(Value)});
			}
			return 1;
		}

		UBOOL ReadWait(FView Rest, FSessionStep& Step, FString& Error) const
		{
			if (!ParseSeconds(TakeWord(Rest), Step.Seconds))
				return Fail(Error, TEXT("takes SECONDS above 0, at most 3600"));
			const FView What = TakeWord(Rest);
			if (What == u"log" || What == u"answer")
			{
				Step.Kind = What == u"log" ? ESessionStep::WaitLog : ESessionStep::WaitAnswer;
				if (Rest.empty())
					return Fail(Error, TEXT("takes a text"));
				Step.Text = ToString(Rest);
				return 1;
			}
			if (What != u"event")
				return Fail(Error, TEXT("waits for an event, a log line or an answer"));
			Step.Kind = ESessionStep::WaitEvent;
			const FView Name = TakeWord(Rest);
			if (!IsName(Name))
				return Fail(Error, TEXT("takes an event name"));
			Step.Text = ToString(Name);
			while (!Rest.empty())
			{
				const FView Condition = TakeWord(Rest);
				// Splits at the first equals sign, so A=b=c gives A and b=c, and A= asks for an
				// empty value. A condition is one word, so its value can't hold blanks.
				const size_t Equals = Condition.find(u'=');
				if (Equals == FView::npos || !IsName(Condition.substr(0, Equals)))
					return Fail(Error, TEXT("takes PARAM=VALUE after the event"));
				FSessionPair Added;
				Added.Name = ToString(Condition.substr(0, Equals));
				Added.Value = ToString(Condition.substr(Equals + 1));
				Step.Conditions.AddItem(Added);
			}
			return 1;
		}
	};
}

FString FSessionStep::Describe() const
{
	return FString::Printf(TEXT("line %i: %s"), Line, *Source);
}

UBOOL ZorParseSessionScript(
	const FString& Text, const TArray<FString>& HostSteps, FSessionScript& Script, FString& Error)
{
	guard(ZorParseSessionScript);
	// After an error Script still holds the steps read before the bad line, so use it only when
	// the result is 1.
	Script = FSessionScript();
	const FView All = Text.GetText();
	INT Line = 0;
	// Start ends up past the size after the last line, which ends the loop: in a text of 3
	// characters with a line break at 1, it goes 0, 2, 4.
	for (size_t Start = 0; Start <= All.size();)
	{
		size_t End = All.find(u'\n', Start);
		if (End == FView::npos)
			End = All.size();
		// Skipped lines count too, so the number is the line's place in the file.
		Line++;
		const FView Source = Trim(All.substr(Start, End - Start));
		Start = End + 1;
		if (Source.empty() || Source.front() == u'#')
			continue;
		FSessionStep Step;
		if (!FLineReader(Line, Source, HostSteps).Read(Step, Error))
			return 0;
		Script.Steps.AddItem(Step);
	}
	return 1;
	unguard;
}
