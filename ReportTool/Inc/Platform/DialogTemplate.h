// A dialog resource: caption, size and controls, rectangles in dialog units.
#pragma once

#include <string>
#include <vector>

// Dialog results and system commands.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int SC_CLOSE = 0xF060;

struct DialogRect
{
	int X, Y, Width, Height;
};

enum class ControlKind
{
	Button,
	DefaultButton,
	Label,
	Icon
};

struct ControlTemplate
{
	ControlKind Kind;
	int Id; // -1: a static control without an id
	std::string Text;
	DialogRect Rect;
};

struct DialogTemplate
{
	int Id;
	std::string Caption;
	std::string Font;
	int FontPoints;
	int Width, Height;
	bool SystemMenu;
	bool VisibleAtCreation;
	std::vector<ControlTemplate> Controls;
};
