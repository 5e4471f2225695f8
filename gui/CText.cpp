#include "CText.h"

CText::~CText() = default;
void CText::Render() {}
void CText::Update(float) {}
bool CText::Init() { return true; }
void CText::SetVisible(bool visible) { visible_ = visible; }
void CText::SetText(const char* text) { text_ = text ? text : ""; }
void CText::SetTextLines(const std::vector<std::string>&) {}
BitmapFont* CText::GetActiveFont() const { return nullptr; }
GuiRect CText::GetTextRect() const { return {}; }
void CText::SetFont(const std::string&) {}
void CText::RenderLine(const char*, int) {}
