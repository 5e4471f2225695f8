#include "CBackGround.h"

CBackGround::~CBackGround() = default;
void CBackGround::Render() {}
void CBackGround::Update(float) {}
bool CBackGround::Init() { return true; }
CBackGround* CBackGround::GetSelected() { return nullptr; }
void CBackGround::ResetSelectedForTesting() {}
