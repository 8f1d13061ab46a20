// The hard-coded names, registered with these indices when the name table starts.
// This is the one list: add new names at the end, with the next free number.
//
// Included twice: once to declare EName, once by the name table to register them.

#ifndef REGISTER_NAME
#define REGISTER_NAME(num, name) NAME_##name = num,
#define REGISTERING_ENUM
enum EName
{
#endif

	// Special.
	REGISTER_NAME(0, None)

	// Packages and base classes.
	REGISTER_NAME(1, Core) REGISTER_NAME(2, Engine) REGISTER_NAME(3, System) REGISTER_NAME(4, Object)
		REGISTER_NAME(5, Class) REGISTER_NAME(6, Package) REGISTER_NAME(7, Field) REGISTER_NAME(8, Struct)
			REGISTER_NAME(9, Function) REGISTER_NAME(10, State) REGISTER_NAME(11, Property) REGISTER_NAME(12, Subsystem)
				REGISTER_NAME(13, Linker) REGISTER_NAME(14, LinkerLoad) REGISTER_NAME(15, TextBuffer)

	// Property types.
	REGISTER_NAME(20, Byte) REGISTER_NAME(21, Int) REGISTER_NAME(22, Bool) REGISTER_NAME(23, Float)
		REGISTER_NAME(24, Name) REGISTER_NAME(25, Str) REGISTER_NAME(26, String) REGISTER_NAME(27, Vector)
			REGISTER_NAME(28, Rotator) REGISTER_NAME(29, Color) REGISTER_NAME(30, Array) REGISTER_NAME(31, Map)

	// Log events.
	REGISTER_NAME(40, Log) REGISTER_NAME(41, Warning) REGISTER_NAME(42, Error) REGISTER_NAME(43, Critical)
		REGISTER_NAME(44, Init) REGISTER_NAME(45, Exit) REGISTER_NAME(46, Cmd) REGISTER_NAME(47, Title)
			REGISTER_NAME(48, Heading) REGISTER_NAME(49, SubHeading) REGISTER_NAME(50, Play) REGISTER_NAME(51, Console)
				REGISTER_NAME(52, ScriptLog) REGISTER_NAME(53, ScriptWarning) REGISTER_NAME(54, DevLoad) REGISTER_NAME(
					55, DevSave) REGISTER_NAME(56, DevGarbage) REGISTER_NAME(57, DevNet) REGISTER_NAME(58, DevKill)
					REGISTER_NAME(59, DevReplace) REGISTER_NAME(60, Dev) REGISTER_NAME(61, Progress)

#ifdef REGISTERING_ENUM
						NAME_IntrinsicCount
};
#undef REGISTER_NAME
#undef REGISTERING_ENUM
#else
#undef REGISTER_NAME
#endif
