#pragma once
// The main resource set, built from "Data/main.res" at start-up and destroyed at shut-down; sprites, fonts and
// textures shared by the whole game are taken from it by name. Null until start-up builds it.
class hgeResourceManager;

extern hgeResourceManager* MainResources;
