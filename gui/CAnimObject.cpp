#include "CAnimObject.h"

void CAnimObject::Render() {}
void CAnimObject::Update(float) {}
void CAnimObject::SetPos(float x, float y) { x_ = x; y_ = y; }
void CAnimObject::SetPos2(float x, float y) { SetPos(x, y); }
bool CAnimObject::HitTest(float, float) { return false; }
bool CAnimObject::HitTestX(float) { return false; }
bool CAnimObject::HitTestY(float) { return false; }
void CAnimObject::Release() { imageSets_.clear(); }
void CAnimObject::SetAlpha(int alpha) { alpha_ = alpha; }
void CAnimObject::SetScale(float scale) { scale_ = scale; }
void CAnimObject::SetRect(int, int, int, int) {}
void CAnimObject::SetSprite(hgeSprite*) {}
void CAnimObject::AddSprite(hgeSprite*) {}
int CAnimObject::AddImageSet(hgeSprite*) { return -1; }
int CAnimObject::AddImageSetByNames(const std::vector<std::string>&) { return 0; }
int CAnimObject::SetImageSet(int) { return currentSet_; }
int CAnimObject::SetTextureRect(float, float, float, float) { return 0; }
GuiImageSet* CAnimObject::GetCurrentImageSet() { return nullptr; }
GuiImageSet* CAnimObject::GetFirstImageSet() { return nullptr; }
const GuiImageSet* CAnimObject::GetImageSet(int) const { return nullptr; }
hgeSprite* CAnimObject::CurrentSprite() const { return nullptr; }
