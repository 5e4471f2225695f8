#include "CRichText.h"

void CRichText::Render() {}
void CRichText::Update(float) {}
bool CRichText::Init() { return true; }
void CRichText::SetVisible(bool visible) { visible_ = visible; }
void CRichText::SetText(const char* text) { CEditField::SetText(text); }
void CRichText::WrapLines(std::vector<std::string>* lines) { lines->clear(); }
int CRichText::Scroll(int) { return 0; }
float CRichText::GetTextHeight() { return 0; }
int CRichText::VisibleRows() const { return 0; }
