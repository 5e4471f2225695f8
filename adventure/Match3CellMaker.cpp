/*
 * Holds one function pointer that is never null, so a cell can be made before any maker is
 * installed.
 */
#include "Match3CellMaker.h"

#include "CAnimWorldObject.h"

namespace {

CWorldObject* MakeAnimatedCell()
{
    return new CAnimWorldObject();
}

Match3CellMaker g_maker = MakeAnimatedCell;

}  // namespace

void InstallMatch3CellMaker(Match3CellMaker maker)
{
    g_maker = maker ? maker : MakeAnimatedCell;
}

CWorldObject* MakeMatch3Cell()
{
    return g_maker();
}
