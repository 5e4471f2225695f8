/*
 * Ties each hidden-object game kind to a function that creates its class, and hands these pairs to
 * the game factory through InstallGameMaker.
 */
#include "AdventureGameMakers.h"

#include "CCoincidenceObjects.h"
#include "CFindDistinction.h"
#include "CFindObject.h"
#include "CFindObjectLantern.h"
#include "CFindPairObject.h"
#include "CFindSilhouette.h"
#include "CGlassFinding.h"
#include "CLupaFinding.h"
#include "GameFactory.h"

namespace {

// Gives every class a function of the same signature, so its address can be registered; Game needs
// a default constructor and a conversion to CBaseGame*. The result is a raw new object that
// nothing here deletes.
template <class Game>
CBaseGame* Make()
{
    return new Game;
}

}  // namespace

void InstallAdventureGameMakers()
{
    InstallGameMaker(GameKind::FindObject, &Make<CFindObject>);
    InstallGameMaker(GameKind::FindSilhouette, &Make<CFindSilhouette>);
    InstallGameMaker(GameKind::CoincidenceObjects, &Make<CCoincidenceObjects>);
    InstallGameMaker(GameKind::FindDistinction, &Make<CFindDistinction>);
    InstallGameMaker(GameKind::FindObjectLantern, &Make<CFindObjectLantern>);
    InstallGameMaker(GameKind::FindPairObject, &Make<CFindPairObject>);
    InstallGameMaker(GameKind::LupaFinding, &Make<CLupaFinding>);
    InstallGameMaker(GameKind::GlassFinding, &Make<CGlassFinding>);
}
